// Flip transitions as the compositor draws them: the view's plane turns about
// its vertical centre line under a perspective, showing the snapshot of its
// old look for the first half of the turn and its live content after.
#pragma once

#include "platform/render/Homography.h"
#include "platform/ui/View.h"
#include "platform/ui/ViewTransition.h"

#include <optional>

namespace render {

struct RunningFlip {
    const ui::FlipTransition* transition;
    double progress;  // 0..1, after the timing curve
    bool showsOldLook() const { return ui::FlipTransition::showsOldLook(progress) && transition->oldLook(); }
};

// The flip running on the view's layer at `time`, or nothing.
std::optional<RunningFlip> runningFlip(const ui::View& view, double time);

// The turn in the view's bounds coordinates: about the centre line of
// `bounds`, seen from an eye kEyeDistance widths in front of the plane.
Homography flipTurn(const RunningFlip& flip, const ui::Rect& bounds);
inline constexpr double kEyeDistance = 2.5;

}  // namespace render
