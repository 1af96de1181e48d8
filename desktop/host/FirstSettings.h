// A new settings folder on the desktop starts with the desktop's own
// applications: the dock's first-run settings name a phone's stock ones,
// which no desktop has.
#pragma once

#include "device/springboard/HomeScreenSource.h"

namespace desktop {

// Seeds the settings file, when it cannot be read, with the dock's first-run
// settings whose application list is the source's dock row. False when the
// file could not be written (the dock then seeds its own).
bool seedWithDesktopApplications(springboard::HomeScreenSource& source);

}  // namespace desktop
