/*
 * Turns a monitor's rectangle into the dock's frame and strut in pixels, then divides by the scale
 * for the sizes in points.
 */
#include "desktop/host/DockPlacement.h"

#include <algorithm>
#include <cmath>

namespace desktop {

DockPlacement placeDock(const PixelRect& monitor, int rootHeight, double scale, bool vertical) {
    DockPlacement p;
    p.scale = scale;
    p.vertical = vertical;
    const int thickness = std::max(1, int(std::lround(kDockThickness * scale)));
    auto& s = p.strut;
    if (vertical) {
        p.frame = {monitor.x, monitor.y, std::min(thickness, monitor.width), monitor.height};
        s[0] = monitor.x + p.frame.width;  // left
        s[4] = monitor.y;                  // left_start_y
        s[5] = monitor.y + monitor.height - 1;
    } else {
        int height = std::min(thickness, monitor.height);
        p.frame = {monitor.x, monitor.y + monitor.height - height, monitor.width, height};
        // Counted from the root's lower edge, so any space below the monitor is included: a root
        // 1440 high, a monitor 1080 high at y 0 and a dock of 96 give 1440 - 1080 + 96 = 456.
        s[3] = rootHeight - (monitor.y + monitor.height) + height;  // bottom
        s[10] = monitor.x;                                          // bottom_start_x
        s[11] = monitor.x + monitor.width - 1;
    }
    double w = monitor.width / scale, h = monitor.height / scale;
    p.screen = {std::max(w, h), std::min(w, h)};
    p.strip = {p.frame.width / scale, p.frame.height / scale};
    return p;
}

}  // namespace desktop
