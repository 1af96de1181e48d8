/*
 * Turns a view over from a snapshot of its old look to its changed content. The snapshot is taken
 * first, then the changes are applied without animation, and a flip animation carrying the old
 * image goes on the view's layer. Swapping two views runs the same steps on their superview.
 */
#include "platform/ui/ViewTransition.h"

#include "platform/foundation/RunLoop.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace ui {

namespace {

ViewSnapshotter& installedSnapshotter() {
    // Holds an empty function until one is installed, so callers test it before use.
    static ViewSnapshotter snapshotter;
    return snapshotter;
}

const char* typeOf(ViewTransitionOption option) {
    return option == ViewTransitionOption::flipFromLeft ? kFlipFromLeft : kFlipFromRight;
}

}  // namespace

std::shared_ptr<FlipTransition> FlipTransition::make(ViewTransitionOption option, Image::Ptr oldLook) {
    auto t = std::make_shared<FlipTransition>();
    t->setType(typeOf(option));
    t->setTimingFunction(TimingFunction::easeInEaseOut());
    t->oldLook_ = std::move(oldLook);
    return t;
}

std::shared_ptr<Animation> FlipTransition::clone() const { return std::make_shared<FlipTransition>(*this); }

// A positive turn about the vertical axis brings the left edge toward the viewer.
double FlipTransition::angleAt(double progress) const {
    const double p = std::clamp(progress, 0.0, 1.0);
    const double sign = type() == kFlipFromLeft ? 1.0 : -1.0;
    // Half way the angle jumps by pi, from one edge-on position to the other, so the new look
    // turns in face forward. From the left, progress 0.25 gives 45 degrees, 0.5 gives -90 and 0.75
    // gives -45.
    return sign * std::numbers::pi * (showsOldLook(p) ? p : p - 1.0);
}

void transitionWithView(View& view, double duration, ViewTransitionOption option,
                        const std::function<void()>& changes, View::Completion completion) {
    if (option == ViewTransitionOption::none) {
        View::performWithoutAnimation(changes);
        // The empty block records nothing; it only delays the completion by the duration.
        View::animate(duration, {}, std::move(completion));
        return;
    }
    const auto& snapshotter = installedSnapshotter();
    // Must come before the changes, or the snapshot would already show the new look.
    Image::Ptr oldLook = snapshotter ? snapshotter(view, foundation::mediaTime()) : nullptr;
    View::performWithoutAnimation(changes);
    auto flip = FlipTransition::make(option, std::move(oldLook));
    flip->setDuration(std::max(0.0, duration));
    if (completion) flip->setOnStop(std::move(completion));
    view.layer().addAnimation(flip, "transition");
}

void transitionFromView(const View::Ptr& from, const View::Ptr& to, double duration, ViewTransitionOption option,
                        View::Completion completion) {
    View* container = from ? from->superview() : nullptr;
    if (!container || !to || to == from) return;
    transitionWithView(*container, duration, option, [&] {
        // Inserted while `from` is still a subview, since its place positions `to`.
        container->insertSubviewAbove(to, from.get());
        from->removeFromSuperview();
    }, std::move(completion));
}

void setViewSnapshotter(ViewSnapshotter snapshotter) { installedSnapshotter() = std::move(snapshotter); }

}  // namespace ui
