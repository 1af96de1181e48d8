// What the parts of the carousel engine share: the constants more than one
// of them uses and the guards that keep option answers usable. Internal to
// the engine; clients include Zoetrope.h only.
#pragma once

#include "carousel/Zoetrope.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>

namespace zoetrope {

inline constexpr double kTwoPi = 6.283185307179586;
inline constexpr double kEpsilon = 0.000001;
inline constexpr double kAnimatedScrollDuration = 0.4;

// Option answers and computed counts may be anything a double holds; never
// let NaN or an out-of-range value reach an integer conversion.
inline std::int64_t truncateToInt(double v) {
    if (std::isnan(v)) return 0;
    if (v >= 9.2e18) return std::numeric_limits<std::int64_t>::max();
    if (v <= -9.2e18) return std::numeric_limits<std::int64_t>::min();
    return static_cast<std::int64_t>(v);
}

inline double clampUnit(double v) { return std::clamp(v, -1.0, 1.0); }

inline double boolOption(bool b) { return b ? 1.0 : 0.0; }

inline bool isCircularType(std::int64_t type) {
    return type >= ZoetropeTypeRotary && type <= ZoetropeTypeInvertedWheel;
}

}  // namespace zoetrope
