// springboard-sim without --headless: the home screen on the real clock in a
// desktop window, driven by the mouse and the keyboard. Each life of the home
// screen runs in a child process of its own (forked before anything of the
// platform is loaded), so a respring really starts a new home screen with the
// dock library loaded afresh; only the device root carries over.
//   mouse   press, move, release: one finger (a drag scrolls with the
//           release velocity, a click taps, a press held still holds)
//   wheel   the mouse wheel, the trackpad and the arrow keys scroll the dock by items
//   keys    r rotates (portrait <-> landscape), s resprings, h or ? shows the
//           help (shown once at the first start), q or Escape quits
// The title names the carousel type and the hold action in force.
#pragma once

#include "device/Supervisor.h"

namespace device {

struct WindowOptions {
    double scale = 0;  // window pixels per screen point; 0: the largest that fits the display
};

// Exit code when no window can be opened (no display): the caller may fall
// back to a headless run.
inline constexpr int kWindowUnavailable = 3;

// Runs lives of the home screen until the user quits; returns kScenarioOk,
// kScenarioFailed or kWindowUnavailable. Problems go to stderr.
int runInWindow(const SimulatorOptions& options, const WindowOptions& window);

}  // namespace device
