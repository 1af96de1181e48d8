// View transitions: a view turns over about its vertical axis, showing its
// old look until it is edge-on half way, then its new look. The old look is
// a snapshot taken when the transition begins (by the snapshot function the
// compositor installs; without one the new look shows throughout), kept on
// the layer's "transition" animation for the compositor to draw.
#pragma once

#include "platform/ui/Animation.h"
#include "platform/ui/Image.h"
#include "platform/ui/View.h"

#include <functional>

namespace ui {

enum class ViewTransitionOption {
    none,            // the change shows at once (the completion still waits the duration)
    flipFromLeft,    // the left edge comes toward the viewer
    flipFromRight,   // the right edge comes toward the viewer
};

// The transition types on the layer's animation.
inline constexpr const char* kFlipFromLeft = "flipFromLeft";
inline constexpr const char* kFlipFromRight = "flipFromRight";

// A turning transition and the look it turns away from.
class FlipTransition : public Transition {
public:
    static std::shared_ptr<FlipTransition> make(ViewTransitionOption option, Image::Ptr oldLook);
    std::shared_ptr<Animation> clone() const override;
    // The view as it was when the transition began, or null.
    const Image::Ptr& oldLook() const { return oldLook_; }
    // The turn about the vertical axis at progress p (radians, 0 at either
    // end): from 0 to ±90 degrees over the first half, then from ∓90 back to 0.
    double angleAt(double progress) const;
    // Whether the old look shows at progress p (the first half).
    static bool showsOldLook(double progress) { return progress < 0.5; }

private:
    Image::Ptr oldLook_;
};

// Runs `changes` (which change the view's content or subviews) and turns the
// view from its old look to the new one over `duration` seconds (ease in,
// ease out). The completion runs when the turn ends: finished is false when
// the transition was replaced or removed before.
void transitionWithView(View& view, double duration, ViewTransitionOption option,
                        const std::function<void()>& changes, View::Completion completion = {});
// Replaces `from` with `to` in from's superview (at from's place) and turns
// the superview over. Nothing happens when `from` has no superview.
void transitionFromView(const View::Ptr& from, const View::Ptr& to, double duration, ViewTransitionOption option,
                        View::Completion completion = {});

// What draws a view's current look at a media time (the compositor installs it).
using ViewSnapshotter = std::function<Image::Ptr(const View& view, double time)>;
void setViewSnapshotter(ViewSnapshotter snapshotter);

}  // namespace ui
