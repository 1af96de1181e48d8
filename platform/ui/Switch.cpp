/*
 * Draws a two-state switch from a track, a coloured fill and a knob, and flips it on a tap. setOn
 * stores the state and place() derives the whole look from it, so an animated flip is just place()
 * run inside an animation block.
 */
#include "platform/ui/Switch.h"

namespace ui {

namespace {
constexpr double kKnobInset = 2;
constexpr double kBorderWidth = 1.5;
constexpr double kFlipDuration = 0.25;
const Color kOffBorder{229.0 / 255, 229.0 / 255, 234.0 / 255, 1};
}  // namespace

// Only the origin of the frame is used.
Switch::Switch(Rect frame)
    : Control({frame.origin, size}), track_(View::make()), onFill_(View::make()), knob_(View::make()) {
    // Stacked in this order: the fill hides the track and the knob lies over both.
    for (const auto& v : {track_, onFill_, knob_}) {
        v->setUserInteractionEnabled(false);
        addSubview(v);
    }
    track_->setBackgroundColor(Color::white());
    track_->layer().setBorderWidth(kBorderWidth);
    track_->layer().setBorderColor(kOffBorder);
    onFill_->setBackgroundColor(onTintColor());
    knob_->setBackgroundColor(Color::white());
    knob_->layer().setShadowOpacity(0.3f);
    knob_->layer().setShadowRadius(2);
    knob_->layer().setShadowOffset({0, 2});
    knob_->layer().setBorderWidth(0.5);
    knob_->layer().setBorderColor({0, 0, 0, 0.06});
    View::performWithoutAnimation([this] { place(); });
}

void Switch::setOn(bool on, bool animated) {
    // Stored first because place() reads it.
    on_ = on;
    if (animated) View::animate(kFlipDuration, [this] { place(); });
    else View::performWithoutAnimation([this] { place(); });
}

void Switch::setOnTintColor(std::optional<Color> c) {
    onTint_ = c;
    onFill_->setBackgroundColor(onTintColor());
}

Point Switch::knobCenter(bool on) const {
    const Rect b = bounds();
    // At 51 x 31 the knob's centre rests at x 15.5 when off and 35.5 when on.
    const double r = b.height() / 2;
    return {on ? b.maxX() - r : b.minX() + r, b.midY()};
}

// The fill covers the track when on and fades away when off; the knob slides.
void Switch::place() {
    const Rect b = bounds();
    const double radius = b.height() / 2;
    for (const auto& v : {track_, onFill_}) {
        v->setFrame(b);
        v->layer().setCornerRadius(radius);
    }
    onFill_->setAlpha(on_ ? 1.0f : 0.0f);
    // A 2 point gap above and below leaves a knob of 27 in a height of 31.
    const double knob = b.height() - 2 * kKnobInset;
    knob_->setBounds({0, 0, knob, knob});
    knob_->layer().setCornerRadius(knob / 2);
    knob_->setCenter(knobCenter(on_));
}

void Switch::touchUpInside() {
    // The state flips before the events go out, so a listener calling isOn() gets the new one.
    setOn(!on_, true);
    sendActionsForControlEvents(ControlEvent::TouchUpInside | ControlEvent::ValueChanged);
}

}  // namespace ui
