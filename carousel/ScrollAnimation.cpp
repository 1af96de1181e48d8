/*
 * Plays a short effect on the carousel's current item view: one code dims the view and restores
 * it, other nonzero codes run keyframes on its layer.
 */
#include "carousel/ScrollAnimation.h"

#include "contract/ScrollAnimationFrames.h"
#include "platform/ui/Animation.h"

namespace {

void pulsate(const ui::View::Ptr& view) {
    // The completion ignores its flag, so even an interrupted pulse goes on to restore full
    // opacity.
    ui::View::animate(
        contract::kPulseDuration, [view] { view->setAlpha(contract::kPulseOpacity); },
        [view](bool) { ui::View::animate(contract::kPulseReturnDuration, [view] { view->setAlpha(1.0f); }); });
}

}  // namespace

void playScrollAnimation(Zoetrope& carousel, std::int32_t code) {
    if (code == 0) return;
    ui::View::Ptr view = carousel.currentItemView();
    if (!view) return;
    if (code == contract::kPulsateAnimation) {
        pulsate(view);
        return;
    }
    // Offsets give the direction: previous at -1 and current at 0 pass true.
    const double previous = carousel.offsetForItemAtIndex(carousel.previousItemIndex());
    const double current = carousel.offsetForItemAtIndex(carousel.currentItemIndex());
    contract::ScrollKeyframes frames = contract::scrollKeyframes(code, carousel.isVertical(), previous < current);
    auto animation = ui::KeyframeAnimation::make(frames.keyPath);
    animation->setValues(std::move(frames.values));
    animation->setKeyTimes(std::move(frames.keyTimes));
    animation->setDuration(frames.duration);
    // Frames add to the layer's own value instead of replacing it.
    animation->setAdditive(true);
    view->layer().addAnimation(animation, contract::kScrollAnimationKey);
}
