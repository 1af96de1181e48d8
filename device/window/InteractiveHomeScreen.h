// One life of the home screen in a window, inside its own process: boots the
// device session on the real clock, then turns input into touches and
// commands and shows a frame whenever the screen changed (at most every
// 1/60 s), sleeping on the main run loop (timers, the session bus, window
// events) in between.
#pragma once

#include "device/window/WindowedSimulator.h"

namespace device {

// Exit code of a life that ends because the user asked for a respring.
inline constexpr int kRespringRequested = 10;

// Returns kScenarioOk (the user quit), kRespringRequested, kScenarioFailed or
// kWindowUnavailable.
int serveInteractiveHomeScreen(const SimulatorOptions& options, const WindowOptions& window);

}  // namespace device
