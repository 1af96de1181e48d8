/*
 * Loads a controller's view on first use and slides one controller's view over a window and back.
 * Presenting ties the pair together: the presenter owns the presented controller through
 * presented_, which points back through the non-owning presenting_. Both links change before any
 * appearance hook runs. The "will" hooks run before the slide, and the "did" hooks and the
 * caller's completion run from its completion, or directly when not animated.
 */
#include "platform/ui/ViewController.h"

#include "platform/ui/Control.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Screen.h"
#include "platform/ui/Window.h"

namespace ui {

void BarButtonItem::setCustomView(View::Ptr v) {
    customView_ = std::move(v);
    // Applies the stored state to the new view, so a control swapped in while the item is disabled
    // becomes disabled too.
    setEnabled(enabled_);
}

void BarButtonItem::setEnabled(bool e) {
    enabled_ = e;
    if (auto* control = dynamic_cast<Control*>(customView_.get())) control->setEnabled(e);
}

ViewController::ViewController() = default;
ViewController::~ViewController() = default;

const View::Ptr& ViewController::view() {
    if (!view_) {
        loadView();
        // An override may leave view_ null; the qualified call then bypasses it and makes the
        // plain view. viewDidLoad can call view() without loading again, but loadView must not
        // call it before view_ is set.
        if (!view_) ViewController::loadView();
        viewDidLoad();
    }
    return view_;
}

void ViewController::loadView() {
    view_ = View::make(Screen::main().bounds());
    view_->setBackgroundColor(Color::white());
    view_->setAutoresizingMask(Autoresizing::FlexibleWidth | Autoresizing::FlexibleHeight);
}

NavigationController* ViewController::navigationController() const {
    for (ViewController* p = parent_; p; p = p->parent_)
        if (auto* nav = dynamic_cast<NavigationController*>(p)) return nav;
    return nullptr;
}

namespace {

// The window a presentation covers: the presenter's, else the key window.
Window* hostWindow(ViewController& presenter) {
    // Checked first so that looking for a window does not load the presenter's view.
    if (presenter.isViewLoaded())
        if (Window* w = presenter.view()->window()) return w;
    return Window::keyWindow();
}

Rect belowScreen(const Rect& frame) { return frame.offsetBy(0, frame.height()); }

}  // namespace

void ViewController::presentViewController(const Ptr& controller, bool animated, std::function<void()> completion) {
    if (!controller || presented_ || controller->presenting_ || controller.get() == this) return;
    presented_ = controller;
    controller->presenting_ = this;
    Window* window = hostWindow(*this);
    const View::Ptr& shown = controller->view();
    const Rect frame = window ? window->bounds() : Screen::main().bounds();
    viewWillDisappear(animated);
    controller->viewWillAppear(animated);
    // Sets the starting frame without recording it, even inside a caller's animation block. With a
    // window 480 high at y 0, the view starts at y 480.
    View::performWithoutAnimation([&] { shown->setFrame(animated ? belowScreen(frame) : frame); });
    if (window) window->addSubview(shown);
    // The captured pointers keep both controllers alive until the slide ends.
    auto finished = [self = std::static_pointer_cast<ViewController>(shared_from_this()), controller,
                     completion = std::move(completion), animated](bool) {
        self->viewDidDisappear(animated);
        controller->viewDidAppear(animated);
        if (completion) completion();
    };
    if (animated) View::animate(modalDuration, [&] { shown->setFrame(frame); }, finished);
    else finished(true);
}

void ViewController::dismissViewController(bool animated, std::function<void()> completion) {
    // If A presents B and B presents C, dismissing from B or from C removes C.
    ViewController* presenter = presented_ ? this : presenting_;
    if (!presenter || !presenter->presented_) return;
    Ptr controller = std::move(presenter->presented_);
    presenter->presented_.reset();
    controller->presenting_ = nullptr;
    controller->viewWillDisappear(animated);
    presenter->viewWillAppear(animated);
    const View::Ptr& shown = controller->view();
    auto finished = [self = std::static_pointer_cast<ViewController>(presenter->shared_from_this()), controller,
                     completion = std::move(completion), animated](bool) {
        // The view stays in the window until the slide down is over.
        controller->view()->removeFromSuperview();
        controller->viewDidDisappear(animated);
        self->viewDidAppear(animated);
        if (completion) completion();
    };
    if (animated) View::animate(modalDuration, [&] { shown->setFrame(belowScreen(shown->frame())); }, finished);
    else finished(true);
}

}  // namespace ui
