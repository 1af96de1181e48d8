// The scroll animations played on the newly centred item, as data: the
// keyframes of each code, and the two opacity steps of the pulse. The dock and
// the settings preview play them alike.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace contract {

inline constexpr const char* kScrollAnimationKey = "OrreryAnimation";
inline constexpr std::int32_t kPulsateAnimation = 3;
// The durations are single-precision values, widened where they meet the layer.
inline constexpr double kPulseDuration = 0.15f;
inline constexpr double kPulseReturnDuration = 0.3f * 0.5f;
inline constexpr float kPulseOpacity = 0.2f;

// An additive keyframe animation; no key path animates nothing.
struct ScrollKeyframes {
    std::string keyPath;
    std::vector<double> values;
    std::vector<double> keyTimes;
    double duration = 0;
};

// The keyframes of a code other than 0 and the pulse. `vertical`: the carousel
// is vertical; `forward`: the previous item's offset is below the current one's.
ScrollKeyframes scrollKeyframes(std::int32_t code, bool vertical, bool forward);

}  // namespace contract
