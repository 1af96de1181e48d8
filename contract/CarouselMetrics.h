// The carousel's metrics as a client of the engine holds them: every
// per-orientation value once for landscape (H) and once for portrait (V), and
// the physics, read from the settings with the key table's missing-key values,
// or its no-file values when there are no settings. The dock and the settings
// preview read them alike.
#pragma once

#include "platform/foundation/PropertyList.h"

#include <cstdint>
#include <optional>

namespace contract {

struct CarouselMetrics {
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

CarouselMetrics readCarouselMetrics(const std::optional<foundation::PlistDict>& settings);

// A client's answer to the engine's numbered layout option `option`, given
// the engine's default: landscape values when `rotated`, else portrait ones.
// `type` is the carousel type (the tilt applies to the two cover flows only).
double carouselOptionAnswer(const CarouselMetrics& metrics, bool rotated, std::int64_t type, std::int64_t option,
                            double defaultValue);

}  // namespace contract
