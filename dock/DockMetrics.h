// The settings the dock controller caches until the next change notification:
// every metric once for landscape (H) and once for portrait (V), and the
// carousel's physics. Read from the settings dictionary with the dock's
// missing-key values, or the no-file values when there is no dictionary.
#pragma once

#include "dock/DockSettings.h"

#include <cstdint>
#include <optional>

namespace dock {

struct DockMetrics {
    float dockRadiusH = 0, dockRadiusV = 0;
    float iconScaleH = 0, iconScaleV = 0;
    float iconSpacingH = 0, iconSpacingV = 0;
    float tiltH = 0, tiltV = 0;
    std::int32_t maxVisibleCountH = 0, maxVisibleCountV = 0;
    std::int32_t anim = 0;  // scroll animation code
    bool countDependant = false;
    bool showBackface = false;
    bool wraps = false;
    bool bouncing = false;
    float decelerationRate = 0;
    float perspective = 0;  // negative: the stored strength negated
    float scrollSpeed = 0;
};

DockMetrics readDockMetrics(const Settings& settings);

}  // namespace dock
