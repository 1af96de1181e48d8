/*
 * Maps an animation code to keyframes along or about an axis; each motion ends at 0 or a full
 * turn, so the item comes to rest where it started.
 */
#include "contract/ScrollAnimationFrames.h"

#include <numbers>

namespace contract {

namespace {
constexpr double kBounceDuration = 0.1f;
constexpr double kTurnDuration = 0.3f;
constexpr double pi = std::numbers::pi;
}  // namespace

ScrollKeyframes scrollKeyframes(std::int32_t code, bool vertical, bool forward) {
    switch (code) {
    case 1: return {vertical ? "position.x" : "position.y", {0, 10, 0, -10, 0}, {0, 0, 0, 0, 1}, kBounceDuration};
    case 2:
        return {vertical ? "transform.rotation.x" : "transform.rotation.y", {0, pi, 2 * pi}, {0, 0.5, 1},
                kTurnDuration};
    // The conditional covers the whole "or": a vertical carousel turns by +2 pi whatever forward
    // says.
    case 4: return {"transform.rotation.z", {0, vertical || forward ? 2 * pi : -2 * pi}, {0, 1}, kTurnDuration};
    case 5: return {"transform.rotation.z", {0, -pi / 6, 0, pi / 6, 0}, {0, 0, 0, 0, 1}, kTurnDuration};
    default: return {"", {}, {}, kTurnDuration};  // animates nothing
    }
}

}  // namespace contract
