/*
 * Keeps a stack of page controllers and shows the last one's view beneath a shared bar. Push and
 * pop first end any slide under way, then change the stack, and only then call transition(), which
 * installs the new page, sends the appearance calls and updates the bar. The clean-up left for the
 * end of a slide sits in running_, and endTransition() runs it once, whether the animation
 * completes or another push or pop cuts it short.
 */
#include "platform/ui/NavigationController.h"

#include "platform/ui/ScrollView.h"
#include "platform/ui/Screen.h"

#include <algorithm>

namespace ui {

namespace {
constexpr double kParallax = 0.3;  // how far the page beneath moves, as a share of the width
const char* const kBackTitle = "Back";
}  // namespace

NavigationController::NavigationController(ViewController::Ptr root) : bar_(std::make_shared<NavigationBar>()) {
    if (root) {
        root->setParent(this);
        stack_.push_back(std::move(root));
    }
}

ViewController* NavigationController::visibleViewController() const {
    // A page presented from the top controller is preferred to one presented from this controller;
    // the result is null when the stack is empty and nothing is presented.
    if (ViewController* top = topViewController(); top && top->presentedViewController())
        return top->presentedViewController().get();
    if (presentedViewController()) return presentedViewController().get();
    return topViewController();
}

// The bar may outlive us in a view tree someone else holds: it pops only while we exist.
void NavigationController::loadView() {
    ViewController::loadView();
    // Set here because weak_from_this() is still empty in the constructor, before a shared_ptr
    // owns the object.
    bar_->onBack = [weak = weak_from_this()] {
        if (auto nav = std::static_pointer_cast<NavigationController>(weak.lock())) nav->popViewControllerAnimated(true);
    };
    View::performWithoutAnimation([this] {
        bar_->setFrame({0, 0, view()->bounds().width(), bar_->bounds().height()});
        view()->addSubview(bar_);
        if (ViewController* top = topViewController()) install(*top);
    });
    updateNavigationBar();
}

// The page's view fills ours, beneath the bar; a scroll view starts below the bar.
void NavigationController::install(ViewController& controller) {
    const View::Ptr& v = controller.view();
    v->setFrame(view()->bounds());
    v->setAutoresizingMask(Autoresizing::FlexibleWidth | Autoresizing::FlexibleHeight);
    view()->insertSubviewBelow(v, bar_.get());
    auto* scroll = dynamic_cast<ScrollView*>(v.get());
    const double barBottom = bar_->frame().maxY();
    // The offset is reset only when the inset changes. A new page with no top inset gets 64 and
    // offset -64, so its content begins right under a 64-point bar; a page returned to by a pop
    // already has that inset and keeps its scroll position.
    if (scroll && controller.automaticallyAdjustsScrollViewInsets() && scroll->contentInset().top != barBottom) {
        EdgeInsets inset = scroll->contentInset();
        inset.top = barBottom;
        scroll->setContentInset(inset);
        scroll->setContentOffset({0, -barBottom});
    }
}

void NavigationController::updateNavigationBar() {
    ViewController* top = topViewController();
    if (!top) return;
    std::optional<std::string> back;
    if (stack_.size() > 1) {
        const std::string below = stack_[stack_.size() - 2]->navigationTitle();
        back = below.empty() ? kBackTitle : below;
    }
    bar_->show(top->navigationItem(), top->navigationTitle(), back);
}

void NavigationController::pushViewController(const ViewController::Ptr& controller, bool animated) {
    // Has to come before the parent check: ending a pop clears the parent of the page that was
    // leaving, which lets the same page be pushed again at once.
    finishRunningTransition();
    if (!controller || controller->parentViewController() || controller.get() == this) return;
    ViewController* from = topViewController();
    controller->setParent(this);
    stack_.push_back(controller);
    transition(from, controller.get(), true, animated, {});
}

ViewController::Ptr NavigationController::popViewControllerAnimated(bool animated) {
    finishRunningTransition();
    if (stack_.size() < 2) return nullptr;
    ViewController::Ptr popped = stack_.back();
    stack_.pop_back();
    // The stack is already shortened here, so topViewController() is the page being returned to.
    transition(popped.get(), topViewController(), false, animated, {popped});
    return popped;
}

void NavigationController::popToRootViewControllerAnimated(bool animated) {
    finishRunningTransition();
    if (stack_.size() < 2) return;
    // With A, B and C stacked, B and C leave but only C slides out and gets appearance calls; B
    // was not showing and just loses its parent.
    std::vector<ViewController::Ptr> leaving(stack_.begin() + 1, stack_.end());
    ViewController* from = stack_.back().get();
    stack_.resize(1);
    transition(from, topViewController(), false, animated, std::move(leaving));
}

// Appearance calls go out only while our view is in a window. The leaving
// controllers keep their place (navigationController()) until they have
// disappeared, so their disappearance can still reach the bar.
void NavigationController::transition(ViewController* from, ViewController* to, bool forward, bool animated,
                                      std::vector<ViewController::Ptr> leaving) {
    // Without a view there is nothing to slide: loadView() will install whichever page is on top
    // by then.
    if (!isViewLoaded()) {
        for (const auto& c : leaving) c->setParent(nullptr);
        return;
    }
    const bool onScreen = view()->window() != nullptr;
    to->view();  // loaded before anyone hears of the change
    if (onScreen && from) from->viewWillDisappear(animated);
    const double w = view()->bounds().width();
    View::performWithoutAnimation([&] {
        install(*to);
        // At a width of 320 a pushed page starts with its centre at 480, one full width to the
        // right, while a page uncovered by a pop starts at 64, which is 96 points left of the
        // middle.
        if (animated) to->view()->setCenter({view()->bounds().midX() + (forward ? w : -kParallax * w), to->view()->center().y});
    });
    if (onScreen) to->viewWillAppear(animated);
    // Runs after viewWillAppear(), so a title or item the page sets there already shows in the
    // bar.
    updateNavigationBar();
    if (animated) addFadeTransition(*bar_, transitionDuration);

    // The strong pointers keep this controller and both pages alive until the slide ends, even if
    // the caller drops them. shared_from_this() requires that each is owned by a shared_ptr.
    const auto keep = std::static_pointer_cast<NavigationController>(shared_from_this());
    View::Ptr fromView = from ? from->view() : nullptr;
    ViewController::Ptr toKept = std::static_pointer_cast<ViewController>(to->shared_from_this());
    ViewController::Ptr fromKept = from ? std::static_pointer_cast<ViewController>(from->shared_from_this()) : nullptr;
    auto running = std::make_shared<RunningTransition>();
    // The order matters: the old view is taken out before its controller hears that it
    // disappeared, and parents are cleared last so that the leaving pages can still find this
    // controller in that call.
    running->end = [fromView, fromKept, toKept, leaving, onScreen, animated] {
        if (fromView && fromView != toKept->view()) fromView->removeFromSuperview();
        if (onScreen && fromKept) fromKept->viewDidDisappear(animated);
        if (onScreen) toKept->viewDidAppear(animated);
        for (const auto& c : leaving) c->setParent(nullptr);
    };
    running_ = running;
    // An unanimated change takes the same path to its end, so both kinds share one clean-up.
    if (!animated) {
        endTransition(running);
        return;
    }
    running->moving = {to->view()};
    if (fromView) running->moving.push_back(fromView);
    View::animate(transitionDuration, [&] {
        to->view()->setCenter({view()->bounds().midX(), to->view()->center().y});
        if (fromView) fromView->setCenter({view()->bounds().midX() + (forward ? -kParallax * w : w), fromView->center().y});
    }, [keep, running](bool) { keep->endTransition(running); });
}

// Its completion comes later and finds it ended already.
void NavigationController::finishRunningTransition() {
    if (!running_) return;
    // A copy of its own, because endTransition() clears running_ while it still needs the object
    // its reference parameter names.
    const std::shared_ptr<RunningTransition> running = running_;
    for (const View::Ptr& v : running->moving) v->layer().removeAnimationForKey("position");
    bar_->layer().removeAnimationForKey("transition");
    endTransition(running);
}

void NavigationController::endTransition(const std::shared_ptr<RunningTransition>& transition) {
    // A late completion from a slide that was cut short no longer matches running_ and is ignored,
    // so it cannot end a newer slide.
    if (running_ != transition) return;
    // Cleared before end() runs, so a page that pushes or pops from its viewDidAppear() finds no
    // slide under way and can start its own.
    running_ = nullptr;
    transition->end();
}

// This and the three methods below pass on the container's own appearance to the top page only;
// changes within the stack are announced by transition().
void NavigationController::viewWillAppear(bool animated) {
    if (ViewController* top = topViewController()) top->viewWillAppear(animated);
}

void NavigationController::viewDidAppear(bool animated) {
    if (ViewController* top = topViewController()) top->viewDidAppear(animated);
}

void NavigationController::viewWillDisappear(bool animated) {
    if (ViewController* top = topViewController()) top->viewWillDisappear(animated);
}

void NavigationController::viewDidDisappear(bool animated) {
    if (ViewController* top = topViewController()) top->viewDidDisappear(animated);
}

}  // namespace ui
