// A pager: one page (a view controller) at a time, filling the pager's view,
// its neighbours asked of a data source. A swipe along the navigation axis
// drags the current page out and the neighbour in beside it; released past
// half the width (or flicked) the transition completes, otherwise the pages
// spring back and the transition is interrupted. A swipe that starts on a
// view that pans by itself (a carousel, a table) is left to that view. A
// page indicator at the bottom shows the presentation count and index the
// data source gives.
#pragma once

#include "platform/ui/Gesture.h"
#include "platform/ui/PageControl.h"
#include "platform/ui/ViewController.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace ui {

class PageViewController;

enum class PageViewControllerTransitionStyle { scroll };
enum class PageViewControllerNavigationOrientation { horizontal, vertical };
// Forward: the next page comes in from the right (or from below).
enum class PageViewControllerNavigationDirection { forward, reverse };

// Not owned: it must outlive the pager (or be unset first).
class PageViewControllerDataSource {
public:
    virtual ~PageViewControllerDataSource() = default;
    // The page before or after a given one; null when there is none.
    virtual ViewController::Ptr viewControllerBefore(PageViewController&, ViewController& page) = 0;
    virtual ViewController::Ptr viewControllerAfter(PageViewController&, ViewController& page) = 0;
    // The page indicator shows only when the count is positive. Both are
    // asked when the pages are set; a completed swipe then steps the
    // indicator by one page itself.
    virtual std::int64_t presentationCount(PageViewController&) { return 0; }
    virtual std::int64_t presentationIndex(PageViewController&) { return 0; }
};

// Not owned, like the data source. Told of swipes only (not of setViewControllers).
class PageViewControllerDelegate {
public:
    virtual ~PageViewControllerDelegate() = default;
    // A swipe began to bring in these pages.
    virtual void willTransitionTo(PageViewController&, const std::vector<ViewController::Ptr>& /*pending*/) {}
    // The swipe's animation ended: completed when the pending pages became
    // current, false when the swipe was released early and the previous
    // pages stayed.
    virtual void didFinishAnimating(PageViewController&, bool /*finished*/,
                                    const std::vector<ViewController::Ptr>& /*previous*/, bool /*completed*/) {}
};

class PageViewController : public ViewController, private GestureRecognizerDelegate {
public:
    using Ptr = std::shared_ptr<PageViewController>;
    using Style = PageViewControllerTransitionStyle;
    using Orientation = PageViewControllerNavigationOrientation;
    using Direction = PageViewControllerNavigationDirection;

    explicit PageViewController(Style style = Style::scroll, Orientation orientation = Orientation::horizontal);
    ~PageViewController() override;
    static Ptr make(Style style = Style::scroll, Orientation orientation = Orientation::horizontal) {
        return std::make_shared<PageViewController>(style, orientation);
    }
    const char* className() const override { return "UIPageViewController"; }

    Style transitionStyle() const { return style_; }
    Orientation navigationOrientation() const { return orientation_; }
    PageViewControllerDataSource* dataSource() const { return dataSource_; }
    void setDataSource(PageViewControllerDataSource* d) { dataSource_ = d; }
    PageViewControllerDelegate* delegate() const { return delegate_; }
    void setDelegate(PageViewControllerDelegate* d) { delegate_ = d; }

    // The current pages (one for the scroll style; empty before any is set).
    const std::vector<ViewController::Ptr>& viewControllers() const { return pages_; }
    // Shows the first of `controllers` as the current page. Animated, the
    // new page slides in from the side `direction` names (a swipe running
    // then is stopped where it is). The completion gets whether the
    // transition ran to its end.
    void setViewControllers(const std::vector<ViewController::Ptr>& controllers, Direction direction, bool animated,
                            std::function<void(bool finished)> completion = {});
    // While a swipe or a page change is under way.
    bool isTransitioning() const { return transition_ != nullptr; }

    // Controllers attached to the pager without being shown (their parent is
    // the pager while attached). Shown pages are attached too.
    void addChildViewController(const ViewController::Ptr& child);
    void removeChildViewController(const ViewController* child);
    const std::vector<ViewController::Ptr>& childViewControllers() const { return children_; }

    PageControl& pageControl() { return *pageControl_; }
    const PageControl& pageControl() const { return *pageControl_; }
    const std::shared_ptr<PanGestureRecognizer>& panGestureRecognizer() const { return pan_; }

    // A released swipe completes past this share of the page or faster than
    // flickVelocity toward the new page; it settles in settleDuration.
    static constexpr double completionThreshold = 0.5;
    static constexpr double flickVelocity = 300.0;  // points per second
    static constexpr double settleDuration = 0.3;

    void loadView() override;
    void viewWillAppear(bool animated) override;
    void viewDidAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;
    void viewDidDisappear(bool animated) override;

private:
    struct Transition;
    bool shouldReceiveTouch(GestureRecognizer& recognizer, const Touch& touch) override;
    bool gestureRecognizerShouldBegin(GestureRecognizer& recognizer) override;
    void panned();
    ViewController::Ptr neighbour(Direction direction);
    void begin(Direction direction, ViewController::Ptr to, bool interactive, std::function<void(bool)> completion);
    void settle(bool complete);
    void finishTransition(bool completed, bool finished);
    void place(double offset);
    void install(const ViewController::Ptr& page);
    void release(const ViewController::Ptr& page);
    void updatePageControl();
    bool onScreen();
    double pageLength();
    Point pageCenter(double along);

    Style style_;
    Orientation orientation_;
    PageViewControllerDataSource* dataSource_ = nullptr;
    PageViewControllerDelegate* delegate_ = nullptr;
    std::vector<ViewController::Ptr> pages_;
    std::vector<ViewController::Ptr> children_;
    std::shared_ptr<Transition> transition_;
    ViewController::Ptr candidate_;  // the neighbour a beginning swipe brings in
    std::shared_ptr<PanGestureRecognizer> pan_;
    PageControl::Ptr pageControl_;
};

}  // namespace ui
