#include "platform/ui/Screen.h"

#include <memory>

namespace ui {

// Held by a shared pointer so that it can travel as a runtime value; never freed.
Screen& Screen::main() {
    static const std::shared_ptr<Screen> screen = std::make_shared<Screen>();
    return *screen;
}

}  // namespace ui
