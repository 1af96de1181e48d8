// The dock library a program loads unless told otherwise. Only a program's
// main file includes this: it reads the definitions its build gives that
// program (ORRERY_DOCK_LIBRARY, ORRERY_INSTALLED_DOCK_LIBRARY).
#pragma once

#include "device/InstalledBeside.h"

#include <optional>
#include <string>

namespace device {

// An installed program finds the dock library installed with it; one run
// from the build tree finds none there and takes the one the build made.
inline std::optional<std::string> defaultDockLibrary() {
#ifdef ORRERY_DOCK_LIBRARY
    if (auto installed = installedBesideThisProgram(ORRERY_INSTALLED_DOCK_LIBRARY)) return installed->string();
    return std::string(ORRERY_DOCK_LIBRARY);
#else
    return std::nullopt;
#endif
}

}  // namespace device
