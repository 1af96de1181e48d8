// Start-up of the dock library, in two stages: when the library is loaded, and
// when the home screen has finished launching (`runOrrery`). The first start
// after installation only leaves the first-run marker and warns the user; from
// the next start on the carousel replaces the dock.
#pragma once

#include <string>

namespace dock {

inline constexpr const char* kFirstRunMarkerPath = "/var/mobile/Library/OrreryFirstRun";

// The load-time stage: extension registration, the running list, the load-time
// hooks on hooked starts, and the subscription of runOrrery.
void startOrrery();
// Acts only on the host's launch-finished notification.
void runOrrery(const std::string& name);
// Whether runOrrery has run in this process.
bool orreryHasRun();

}  // namespace dock
