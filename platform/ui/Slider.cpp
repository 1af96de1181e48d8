/*
 * Turns a drag on the thumb into a value between two bounds and draws that value as two tracks and
 * a thumb. beginTracking records a grab, each move derives the new value from that grab, and
 * lifting or cancelling clears it. Every change of value or bounds ends in place(), which computes
 * all three frames from value_ alone.
 */
#include "platform/ui/Slider.h"

#include <algorithm>

namespace ui {

namespace {
constexpr double kTrackHeight = 2;
// How far beside the thumb a finger still grabs it.
constexpr double kThumbReach = 8;
}  // namespace

Slider::Slider(Rect frame)
    : Control(frame),
      maximumTrack_(View::make()),
      minimumTrack_(View::make()),
      thumb_(View::make()) {
    // The order of adding is the order of stacking, so the thumb comes last. With interaction off,
    // touches land on the slider and not on its parts.
    for (const auto& v : {maximumTrack_, minimumTrack_, thumb_}) {
        v->setUserInteractionEnabled(false);
        addSubview(v);
    }
    for (const auto& track : {maximumTrack_, minimumTrack_}) track->layer().setCornerRadius(kTrackHeight / 2);
    maximumTrack_->setBackgroundColor(maximumTrackTintColor());
    minimumTrack_->setBackgroundColor(minimumTrackTintColor());
    thumb_->setBackgroundColor(Color::white());
    thumb_->layer().setCornerRadius(thumbDiameter / 2);
    thumb_->layer().setShadowOpacity(0.25f);
    thumb_->layer().setShadowRadius(2);
    thumb_->layer().setShadowOffset({0, 2});
    thumb_->layer().setBorderWidth(0.5);
    thumb_->layer().setBorderColor({0, 0, 0, 0.08});
    place();
}

void Slider::setValue(float v) {
    value_ = std::clamp(v, minimum_, maximum_);
    place();
}

void Slider::setMinimumValue(float v) {
    minimum_ = v;
    // Raising the other bound first keeps minimum_ <= maximum_, which std::clamp requires. With a
    // range of 0 to 1, a new minimum of 3 gives 3 to 3 and a value of 3.
    maximum_ = std::max(maximum_, v);
    setValue(value_);
}

void Slider::setMaximumValue(float v) {
    maximum_ = v;
    minimum_ = std::min(minimum_, v);
    setValue(value_);
}

void Slider::setMinimumTrackTintColor(std::optional<Color> c) {
    minimumTrackTint_ = c;
    minimumTrack_->setBackgroundColor(minimumTrackTintColor());
}

void Slider::tintColorDidChange() { minimumTrack_->setBackgroundColor(minimumTrackTintColor()); }

Point Slider::thumbCenter(float v) const {
    const Rect b = bounds();
    const double span = maximum_ - minimum_;
    // Equal bounds put the thumb at the left end instead of dividing by zero. Otherwise the centre
    // travels the width less one thumb: 128 wide, 0.5 in 0 to 1 gives 14 + 0.5 * 100 = 64.
    const double fraction = span > 0 ? (std::clamp(v, minimum_, maximum_) - minimum_) / span : 0;
    return {b.minX() + thumbDiameter / 2 + fraction * std::max(0.0, b.width() - thumbDiameter), b.midY()};
}

// The value moves with the finger from where the drag began, so a drag that
// does not move along the track keeps the value exactly.
float Slider::valueAt(double fingerX) const {
    // Needs grab_ to be set, which moveTo checks. A slider no wider than its thumb has no room to
    // travel and keeps the grabbed value.
    const double usable = bounds().width() - thumbDiameter;
    if (usable <= 0) return grab_->value;
    // Measured from the grab, not the last move: 128 wide, grabbed at x 20 with 0.2, a finger at
    // 45 gives 0.2 + 25 / 100 = 0.45.
    const double moved = (fingerX - grab_->x) / usable * (double(maximum_) - minimum_);
    return std::clamp(float(grab_->value + moved), minimum_, maximum_);
}

bool Slider::beginTracking(Point p) {
    const Point c = thumbCenter(value_);
    const Rect reach{c.x - thumbDiameter / 2 - kThumbReach, bounds().minY() - kThumbReach,
                     thumbDiameter + 2 * kThumbReach, bounds().height() + 2 * kThumbReach};
    if (!reach.contains(p)) return false;
    grab_ = Grab{p.x, value_};
    changedWhileTracking_ = false;
    return true;
}

void Slider::continueTracking(Point p) { moveTo(p); }

void Slider::endTracking(Point p) {
    // The last move needs the grab, so it comes before the reset.
    moveTo(p);
    grab_.reset();
    if (!continuous_ && changedWhileTracking_) changed();
    changedWhileTracking_ = false;
}

void Slider::cancelTracking() {
    grab_.reset();
    if (!continuous_ && changedWhileTracking_) changed();
    changedWhileTracking_ = false;
}

void Slider::moveTo(Point p) {
    if (!grab_) return;
    const float next = valueAt(p.x);
    if (next == value_) return;
    value_ = next;
    // The thumb is moved before the event goes out, so listeners find it at the new value.
    place();
    if (continuous_) changed();
    else changedWhileTracking_ = true;
}

void Slider::changed() {
    sendActionsForControlEvents(ControlEvent::ValueChanged);
    if (onValueChanged) onValueChanged(*this);
}

void Slider::layoutSubviews() { place(); }

// The filled track runs from the left end to the thumb's centre, the plain
// one from there to the right end; the thumb sits over both.
void Slider::place() {
    const Rect b = bounds();
    const Point c = thumbCenter(value_);
    const double y = b.midY() - kTrackHeight / 2;
    View::performWithoutAnimation([&] {
        minimumTrack_->setFrame({b.minX(), y, c.x - b.minX(), kTrackHeight});
        maximumTrack_->setFrame({c.x, y, b.maxX() - c.x, kTrackHeight});
        thumb_->setBounds({0, 0, thumbDiameter, thumbDiameter});
        thumb_->setCenter(c);
    });
}

}  // namespace ui
