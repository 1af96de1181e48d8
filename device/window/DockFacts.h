// What the home-screen window needs of the dock in force, read from the dock
// library's debug state: the carousel type and the hold action (for the
// window's title) and how far a finger travels for one item (for the wheel
// and the arrow keys).
#pragma once

#include "device/HomeScreen.h"

#include <cstdint>
#include <optional>
#include <string>

namespace device {

struct DockFacts {
    std::int64_t type = 0;
    std::int64_t holdAction = 0;
    bool vertical = false;
    double itemTravel = 0;  // points the finger moves for one item; 0: no items to scroll

    // Nothing while the stock dock shows (no dock library, or its first run).
    static std::optional<DockFacts> of(const HomeScreen& home);
};

// "springboard-sim: Cylinder, hold shows the enabled applications (D)".
std::string homeScreenTitle(const std::optional<DockFacts>& dock);

}  // namespace device
