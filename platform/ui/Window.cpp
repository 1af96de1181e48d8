/*
 * Keeps the process-wide key window and swaps a window's root controller, taking the old view out
 * between its disappearance calls before the new one goes in.
 */
#include "platform/ui/Window.h"

namespace ui {

namespace {
// Not owned; the destructor clears it so that keyWindow() never returns a destroyed window.
Window* currentKeyWindow = nullptr;
}  // namespace

Window::Window(Rect frame) : View(frame) {}

Window::~Window() {
    if (currentKeyWindow == this) currentKeyWindow = nullptr;
}

Window* Window::keyWindow() { return currentKeyWindow; }

void Window::setRootViewController(ViewController::Ptr controller) {
    // Setting the same controller again must not repeat its appearance calls.
    if (controller == root_) return;
    if (root_) {
        root_->viewWillDisappear(false);
        root_->view()->removeFromSuperview();
        root_->viewDidDisappear(false);
    }
    root_ = std::move(controller);
    if (!root_) return;
    const View::Ptr& v = root_->view();
    v->setFrame(bounds());
    v->setAutoresizingMask(Autoresizing::FlexibleWidth | Autoresizing::FlexibleHeight);
    root_->viewWillAppear(false);
    insertSubview(v, 0);
    root_->viewDidAppear(false);
}

void Window::makeKeyAndVisible() {
    currentKeyWindow = this;
    setHidden(false);
}

}  // namespace ui
