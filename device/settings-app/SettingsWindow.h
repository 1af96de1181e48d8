// settings-sim without --headless: the Settings application on the real
// clock in a desktop window, the product's root page open.
//   mouse   press, move, release: one finger (a drag scrolls the table, a
//           click taps; a click on an alert's button answers it)
//   keys    o opens the root page anew, q or Escape quits
// A frame is drawn only when something changed: input, work of the run
// loop (timers, the session bus), or an animation still running.
#pragma once

#include "device/settings-app/SettingsScenario.h"

namespace device::settingsapp {

// Returns kScenarioOk (the user quit), kScenarioFailed or kWindowUnavailable.
int runInWindow(const SettingsOptions& options, double scale);

}  // namespace device::settingsapp
