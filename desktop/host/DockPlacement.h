// Where the dock window sits on a desktop: a strip along the bottom edge of
// the monitor (or its left edge, vertical), the space it reserves from the
// window manager, and the screen the dock's metrics see (the monitor in
// points, landscape). Pure arithmetic, in the root window's pixels.
#pragma once

#include "platform/ui/Geometry.h"

#include <array>

namespace desktop {

struct PixelRect {
    int x = 0, y = 0, width = 0, height = 0;
    bool operator==(const PixelRect&) const = default;
};

struct DockPlacement {
    PixelRect frame;  // the window, root pixels
    // _NET_WM_STRUT_PARTIAL: left, right, top, bottom, then the start and end
    // of each along its edge. Struts count from the root window's edges.
    std::array<long, 12> strut{};
    ui::Size screen;  // the monitor in points, landscape
    ui::Size strip;   // the window in points
    double scale = 1;
    bool vertical = false;
};

// The dock's thickness in points, as on the phone's screen.
inline constexpr double kDockThickness = 96;

// `monitor` and the root window's height in pixels; `scale` pixels per point (> 0).
DockPlacement placeDock(const PixelRect& monitor, int rootHeight, double scale, bool vertical);

}  // namespace desktop
