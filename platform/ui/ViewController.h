// View controllers: one page of the interface. The view is made on first
// use (loadView, then viewDidLoad); the appearance calls come from the
// navigation controller and from modal presentation. A controller presents
// at most one other modally: its view slides up over the window and back
// down when dismissed.
#pragma once

#include "platform/runtime/Runtime.h"
#include "platform/ui/View.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace ui {

class NavigationController;
class ViewController;

// An item of a navigation bar: a custom view (a button, a switch) shown as is.
class BarButtonItem : public runtime::Object {
public:
    using Ptr = std::shared_ptr<BarButtonItem>;
    explicit BarButtonItem(View::Ptr customView) : customView_(std::move(customView)) {}
    static Ptr make(View::Ptr customView) { return std::make_shared<BarButtonItem>(std::move(customView)); }
    const char* className() const override { return "UIBarButtonItem"; }

    const View::Ptr& customView() const { return customView_; }
    void setCustomView(View::Ptr v);
    // Passed on to a custom view that is a control.
    bool isEnabled() const { return enabled_; }
    void setEnabled(bool e);

private:
    View::Ptr customView_;
    bool enabled_ = true;
};

// What a controller shows in the navigation bar while it is on top.
class NavigationItem {
public:
    // The title shown: the item's own, else the controller's title.
    const std::optional<std::string>& title() const { return title_; }
    void setTitle(std::optional<std::string> t) { title_ = std::move(t); }
    // Shown instead of the title when set.
    const View::Ptr& titleView() const { return titleView_; }
    void setTitleView(View::Ptr v) { titleView_ = std::move(v); }
    const BarButtonItem::Ptr& rightBarButtonItem() const { return right_; }
    void setRightBarButtonItem(BarButtonItem::Ptr item) { right_ = std::move(item); }

private:
    std::optional<std::string> title_;
    View::Ptr titleView_;
    BarButtonItem::Ptr right_;
};

class ViewController : public runtime::Object {
public:
    using Ptr = std::shared_ptr<ViewController>;
    ViewController();
    ~ViewController() override;
    ViewController(const ViewController&) = delete;
    ViewController& operator=(const ViewController&) = delete;
    static Ptr make() { return std::make_shared<ViewController>(); }
    const char* className() const override { return "UIViewController"; }

    // Loads the view on first use.
    const View::Ptr& view();
    bool isViewLoaded() const { return view_ != nullptr; }
    void setView(View::Ptr v) { view_ = std::move(v); }

    const std::string& title() const { return title_; }
    void setTitle(std::string t) { title_ = std::move(t); }
    NavigationItem& navigationItem() { return navigationItem_; }
    // The title the navigation bar shows for this controller.
    std::string navigationTitle() const { return navigationItem_.title().value_or(title_); }

    // The navigation controller this controller is on (itself not included), or null.
    NavigationController* navigationController() const;
    ViewController* parentViewController() const { return parent_; }

    // Modal presentation. Presenting while something is presented, or
    // presenting a controller that is already shown, does nothing (and
    // calls no completion). Dismissing is asked of the presenter or of the
    // presented controller and dismisses what the presenter presented.
    void presentViewController(const Ptr& controller, bool animated, std::function<void()> completion = {});
    void dismissViewController(bool animated, std::function<void()> completion = {});
    const Ptr& presentedViewController() const { return presented_; }
    ViewController* presentingViewController() const { return presenting_; }
    static constexpr double modalDuration = 0.4;

    // Appearance, for subclasses; the base does nothing.
    virtual void loadView();
    virtual void viewDidLoad() {}
    virtual void viewWillAppear(bool /*animated*/) {}
    virtual void viewDidAppear(bool /*animated*/) {}
    virtual void viewWillDisappear(bool /*animated*/) {}
    virtual void viewDidDisappear(bool /*animated*/) {}

    // Whether a scroll view as the view gets its top inset from the bars above it.
    bool automaticallyAdjustsScrollViewInsets() const { return adjustsInsets_; }
    void setAutomaticallyAdjustsScrollViewInsets(bool a) { adjustsInsets_ = a; }

protected:
    friend class NavigationController;
    friend class PageViewController;
    void setParent(ViewController* p) { parent_ = p; }

private:
    View::Ptr view_;
    std::string title_;
    NavigationItem navigationItem_;
    ViewController* parent_ = nullptr;
    ViewController* presenting_ = nullptr;
    Ptr presented_;
    bool adjustsInsets_ = true;
};

}  // namespace ui
