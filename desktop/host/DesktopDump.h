// What orrery-desktop's `dump` adds to the simulator's: the dock window as
// the display server holds it, and the applications found with their icon
// files. The simulator's `running` (the dock's running applications) is here
// the ids the desktop's windows show running, as the dock heard of them.
#pragma once

#include "desktop/host/DockWindow.h"
#include "device/springboard/SpringBoard.h"
#include "platform/foundation/Json.h"

namespace desktop {

//   window        type, strut (12 numbers), frame [x, y, w, h] in pixels, scale, argb
//   applications  id, name, icon (the file used, null without one), in the home screen's order
void addDesktopState(foundation::Json& dump, const springboard::SpringBoard& board, const DockWindowFacts& window);

}  // namespace desktop
