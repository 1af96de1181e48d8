#include "platform/ui/Window.h"

namespace ui {

namespace {
Window* currentKeyWindow = nullptr;
}  // namespace

Window::Window(Rect frame) : View(frame) {}

Window::~Window() {
    if (currentKeyWindow == this) currentKeyWindow = nullptr;
}

Window* Window::keyWindow() { return currentKeyWindow; }

void Window::makeKeyAndVisible() {
    currentKeyWindow = this;
    setHidden(false);
}

}  // namespace ui
