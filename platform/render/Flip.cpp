/*
 * Finds the flip running on a view's layer and builds the projective mapping that turns the view's
 * plane for it. The transition and progress from runningFlip are what flipTurn reads its angle
 * from. Static initialisation also registers a snapshotter with ui that renders through a
 * temporary Compositor.
 */
#include "platform/render/Flip.h"

#include "platform/render/Compositor.h"

#include <algorithm>

namespace render {

namespace {

// Snapshots for flips are drawn at the main screen's scale, so the old look
// is as sharp as the live one.
[[maybe_unused]] const bool kSnapshotterInstalled = (ui::setViewSnapshotter([](const ui::View& view, double time) {
    return Compositor(ui::Screen::main().scale()).snapshot(view, time);
}), true);

}  // namespace

std::optional<RunningFlip> runningFlip(const ui::View& view, double time) {
    const ui::Layer& layer = view.layer();
    const auto animation = layer.animationForKey("transition");
    const auto* flip = dynamic_cast<const ui::FlipTransition*>(animation.get());
    if (!flip) return std::nullopt;
    const auto progress = flip->progressAt(*layer.animationBeginTime("transition"), time);
    if (!progress) return std::nullopt;
    // The pointer does not own the transition, so the result must not outlive the animation.
    return RunningFlip{flip, *progress};
}

Homography flipTurn(const RunningFlip& flip, const ui::Rect& bounds) {
    const ui::Point c = bounds.center();
    // The floor of 1 keeps the division below finite for empty bounds; a width of 100 gives an eye
    // at 250 and m34 = -0.004.
    const double eye = kEyeDistance * std::max(bounds.width(), 1.0);
    ui::Transform3D perspective;
    perspective.m34 = -1.0 / eye;
    // Rotation and perspective act about the origin, so the centre moves there first and back
    // last.
    ui::Transform3D turn = ui::Transform3DMakeTranslation(-c.x, -c.y, 0);
    turn = ui::Transform3DConcat(turn, ui::Transform3DMakeRotation(flip.transition->angleAt(flip.progress), 0, 1, 0));
    turn = ui::Transform3DConcat(turn, perspective);
    turn = ui::Transform3DConcat(turn, ui::Transform3DMakeTranslation(c.x, c.y, 0));
    return Homography::fromTransform(turn);
}

}  // namespace render
