// settings-sim without --headless: the Settings application on the real
// clock in a desktop window, the product's root page open.
//   mouse   press, move, release: one finger (a drag scrolls the table, a
//           click taps; a click on an alert's button answers it)
//   wheel   the mouse wheel, the trackpad and the arrow keys scroll the table by rows
//   keys    o opens the root page anew, h or ? shows the help (shown once at
//           the first start), q or Escape quits
// After a respring the root page opens again. Scale 0: what fits the display.
// A frame is drawn only when something changed: input, work of the run
// loop (timers, the session bus), or an animation still running.
#pragma once

#include "device/settings-app/SettingsScenario.h"

namespace device::settingsapp {

// Returns kScenarioOk (the user quit), kScenarioFailed or kWindowUnavailable.
int runInWindow(const SettingsOptions& options, double scale);

}  // namespace device::settingsapp
