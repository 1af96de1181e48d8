// The scenario commands of the tutorial: each is a user's touch on the pager
// or on a view of the panel it shows.
#pragma once

#include "platform/ui/Geometry.h"

#include <cstdint>
#include <optional>
#include <string>

namespace device::settingsapp::command {

// A swipe across the pager: "left" moves the finger leftward (toward the next
// panel). Cancelled, it is a short slow drag let go before the page turns.
struct Swipe { bool left; bool cancel; };
// A tap on a named view of the current panel, at its centre or at a point of its own.
struct TapView { std::string name; std::optional<ui::Point> at; };
struct PanelTap { std::int64_t index; };
struct PanelHold {};

}  // namespace device::settingsapp::command
