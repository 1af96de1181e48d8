/*
 * Steps a value up or down from two buttons and repeats the step on a timer while one is held. A
 * button's touch-down goes to press and each way a touch can end goes to release, which stops the
 * timer and sends any change held back. refreshButtons must follow every change to the value, the
 * bounds or wrapping, since it decides which half is enabled.
 */
#include "platform/ui/Stepper.h"

#include "platform/foundation/RunLoop.h"

#include <algorithm>

namespace ui {

namespace {
constexpr double kCornerRadius = 4;
constexpr double kLineWidth = 1;
}  // namespace

Stepper::Stepper(Rect frame)
    : Control(frame), minus_(Button::make()), plus_(Button::make()), divider_(View::make()) {
    minus_->setTitle("\u2212");
    plus_->setTitle("+");
    layer().setBorderWidth(kLineWidth);
    layer().setCornerRadius(kCornerRadius);
    divider_->setUserInteractionEnabled(false);
    for (auto& [button, direction] : {std::pair{minus_, -1}, std::pair{plus_, 1}}) {
        button->addTarget(ControlEvent::TouchDown, [this, direction = direction](Control&) { press(direction); });
        button->addTarget(ControlEvent::TouchUpInside | ControlEvent::TouchUpOutside | ControlEvent::TouchCancel,
                          [this](Control&) { release(); });
        addSubview(button);
    }
    // Added after the buttons so that the line lies over the seam between them.
    addSubview(divider_);
    tintColorDidChange();
    refreshButtons();
}

Stepper::~Stepper() {
    // The timer's callback holds a plain this, so it must not outlive the stepper.
    if (repeat_) repeat_->invalidate();
}

void Stepper::setValue(double v) {
    value_ = std::clamp(v, minimum_, maximum_);
    refreshButtons();
}

void Stepper::setWraps(bool w) {
    wraps_ = w;
    refreshButtons();
}

void Stepper::refreshButtons() {
    minus_->setEnabled(wraps_ || value_ > minimum_);
    plus_->setEnabled(wraps_ || value_ < maximum_);
}

void Stepper::setMinimumValue(double v) {
    // Equal bounds are refused too, so the minimum stays below the maximum and the clamp in
    // setValue is valid.
    if (v >= maximum_) return;
    minimum_ = v;
    setValue(value_);
}

void Stepper::setMaximumValue(double v) {
    if (v <= minimum_) return;
    maximum_ = v;
    setValue(value_);
}

void Stepper::setStepValue(double v) {
    if (v > 0) step_ = v;
}

void Stepper::step(int direction) {
    double next = value_ + direction * step_;
    // Wrapping lands on the opposite bound and drops the excess: in 0 to 100 with a step of 30,
    // going up from 90 gives 0, not 20. Without wrapping the clamp gives 100.
    if (wraps_ && next > maximum_) next = minimum_;
    else if (wraps_ && next < minimum_) next = maximum_;
    next = std::clamp(next, minimum_, maximum_);
    // A step that goes nowhere sends no event.
    if (next == value_) return;
    value_ = next;
    refreshButtons();
    if (continuous_) sendActionsForControlEvents(ControlEvent::ValueChanged);
    else changedWhileHeld_ = true;
}

// The repeat is set up before the first step: a step that reaches a bound
// disables the button, which releases it and so stops the repeat at once.
void Stepper::press(int direction) {
    if (autorepeat_) {
        repeat_ = foundation::RunLoop::main().scheduleTimer(repeatDelay, false, [this, direction] {
            step(direction);
            repeat_ = foundation::RunLoop::main().scheduleTimer(repeatInterval, true, [this, direction] { step(direction); });
        });
    }
    step(direction);
}

void Stepper::release() {
    if (repeat_) repeat_->invalidate();
    repeat_.reset();
    // Only a non-continuous stepper sets this flag, so a hold of many steps sends one event.
    if (changedWhileHeld_) sendActionsForControlEvents(ControlEvent::ValueChanged);
    changedWhileHeld_ = false;
}

void Stepper::layoutSubviews() {
    const Rect b = bounds();
    minus_->setFrame({0, 0, b.width() / 2, b.height()});
    plus_->setFrame({b.width() / 2, 0, b.width() / 2, b.height()});
    divider_->setFrame({b.width() / 2 - kLineWidth / 2, 0, kLineWidth, b.height()});
}

void Stepper::tintColorDidChange() {
    layer().setBorderColor(tintColor());
    divider_->setBackgroundColor(tintColor());
}

}  // namespace ui
