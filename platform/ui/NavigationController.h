// A stack of view controllers under a navigation bar. The top controller's
// view fills the controller's view, under the bar; a scroll view as that
// view gets the bar's height as its top inset. Pushing slides the new page
// in from the right, popping slides it out; the bar follows at once.
#pragma once

#include "platform/ui/NavigationBar.h"
#include "platform/ui/ViewController.h"

#include <functional>
#include <memory>
#include <vector>

namespace ui {

class NavigationController : public ViewController {
public:
    using Ptr = std::shared_ptr<NavigationController>;
    explicit NavigationController(ViewController::Ptr root = nullptr);
    static Ptr make(ViewController::Ptr root = nullptr) { return std::make_shared<NavigationController>(std::move(root)); }
    const char* className() const override { return "UINavigationController"; }

    const std::vector<ViewController::Ptr>& viewControllers() const { return stack_; }
    ViewController* topViewController() const { return stack_.empty() ? nullptr : stack_.back().get(); }
    // The controller presented modally from the top one (or this one) when there is one, else the top one.
    ViewController* visibleViewController() const;
    NavigationBar& navigationBar() { return *bar_; }
    const NavigationBar& navigationBar() const { return *bar_; }

    // A controller already on a navigation stack is not pushed.
    void pushViewController(const ViewController::Ptr& controller, bool animated);
    // The popped controller; null (and nothing happens) at the root.
    ViewController::Ptr popViewControllerAnimated(bool animated);
    void popToRootViewControllerAnimated(bool animated);
    // The bar again, after the top controller changed its navigation item.
    void updateNavigationBar();
    bool isTransitioning() const { return running_ != nullptr; }
    static constexpr double transitionDuration = 0.35;

    void loadView() override;
    void viewWillAppear(bool animated) override;
    void viewDidAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;
    void viewDidDisappear(bool animated) override;

private:
    void transition(ViewController* from, ViewController* to, bool forward, bool animated,
                    std::vector<ViewController::Ptr> leaving);
    void install(ViewController& controller);
    // A push or pop during a slide first ends the slide where it was going,
    // so no page is left half-way or taken off the screen after it is shown.
    void finishRunningTransition();

    // The slide under way: the views it moves and what is left to do when it ends.
    struct RunningTransition {
        std::vector<View::Ptr> moving;
        std::function<void()> end;
    };
    void endTransition(const std::shared_ptr<RunningTransition>& transition);

    std::vector<ViewController::Ptr> stack_;
    NavigationBar::Ptr bar_;
    std::shared_ptr<RunningTransition> running_;
};

}  // namespace ui
