// The short animation played on the newly centred item whenever the centred
// item changes: bounce, flip, pulsate, rotate or wiggle.
#include "dock/Orrery.h"
#include "platform/ui/Animation.h"

#include <numbers>

namespace dock {

namespace {

constexpr const char* kAnimationKey = "OrreryAnimation";
constexpr std::int32_t kPulsate = 3;
// The durations are single-precision values, widened where they meet the layer.
constexpr double kBounceDuration = 0.1f;
constexpr double kTurnDuration = 0.3f;
constexpr double kPulseDuration = 0.15f;
constexpr double kPulseReturnDuration = 0.3f * 0.5f;
constexpr float kPulseOpacity = 0.2f;
constexpr double pi = std::numbers::pi;

struct Keyframes {
    std::string keyPath;
    std::vector<double> values;
    std::vector<double> keyTimes;
    double duration = kTurnDuration;
};

// `forward`: the previous item's offset is below the current one's.
Keyframes keyframesFor(std::int32_t code, bool vertical, bool forward) {
    switch (code) {
    case 1: return {vertical ? "position.x" : "position.y", {0, 10, 0, -10, 0}, {0, 0, 0, 0, 1}, kBounceDuration};
    case 2: return {vertical ? "transform.rotation.x" : "transform.rotation.y", {0, pi, 2 * pi}, {0, 0.5, 1}};
    case 4: return {"transform.rotation.z", {0, vertical || forward ? 2 * pi : -2 * pi}, {0, 1}};
    case 5: return {"transform.rotation.z", {0, -pi / 6, 0, pi / 6, 0}, {0, 0, 0, 0, 1}};
    default: return {};  // animates nothing
    }
}

void pulsate(const ui::View::Ptr& view) {
    ui::View::animate(
        kPulseDuration, [view] { view->setAlpha(kPulseOpacity); },
        [view](bool) { ui::View::animate(kPulseReturnDuration, [view] { view->setAlpha(1.0f); }); });
}

}  // namespace

void Orrery::carouselCurrentItemIndexDidChange(Zoetrope& carousel) {
    const std::int32_t code = metrics_.anim;
    if (code == 0) return;
    ui::View::Ptr view = carousel.currentItemView();
    if (!view) return;
    if (code == kPulsate) {
        pulsate(view);
        return;
    }
    const double previous = carousel.offsetForItemAtIndex(carousel.previousItemIndex());
    const double current = carousel.offsetForItemAtIndex(carousel.currentItemIndex());
    Keyframes frames = keyframesFor(code, carousel.isVertical(), previous < current);
    auto animation = ui::KeyframeAnimation::make(frames.keyPath);
    animation->setValues(std::move(frames.values));
    animation->setKeyTimes(std::move(frames.keyTimes));
    animation->setDuration(frames.duration);
    animation->setAdditive(true);
    view->layer().addAnimation(animation, kAnimationKey);
}

}  // namespace dock
