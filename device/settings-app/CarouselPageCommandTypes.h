// The scenario commands of the carousel page, its choice lists, its colour
// page and its preview: each is a user's touch on a control of the page.
#pragma once

#include "platform/ui/Geometry.h"

#include <cstdint>
#include <optional>
#include <string>

namespace device::settingsapp::command {

// The slider row of KEY dragged in one move to VALUE, through STEPS
// intermediate values first.
struct Slide { std::string key; double value; std::int64_t steps; };
// The stepper row of KEY: its plus or minus button held for SECONDS.
struct Step { std::string key; bool plus; double seconds; };
struct Segment { std::string key; std::int64_t index; };
// A choice of the choice-list page on top.
struct Choose { std::string title; };
// A touch on the colour picker at `from` in its own coordinates, or a drag to `to`.
struct Pick { ui::Point from; std::optional<ui::Point> to; double seconds; };
struct PreviewTap { std::int64_t index; };
struct PreviewDrag { double dx, dy, seconds; };
struct PreviewHold {};

}  // namespace device::settingsapp::command
