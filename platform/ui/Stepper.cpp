#include "platform/ui/Stepper.h"

#include "platform/foundation/RunLoop.h"

#include <algorithm>

namespace ui {

namespace {
constexpr double kRepeatDelay = 0.5;
constexpr double kRepeatInterval = 0.1;
}  // namespace

Stepper::Stepper(Rect frame) : Control(frame), minus_(Button::make()), plus_(Button::make()) {
    minus_->setTitle("\u2212");
    plus_->setTitle("+");
    for (auto& [button, direction] : {std::pair{minus_, -1}, std::pair{plus_, 1}}) {
        button->layer().setBorderWidth(1);
        button->layer().setCornerRadius(4);
        button->addTarget(ControlEvent::TouchDown, [this, direction = direction](Control&) { press(direction); });
        button->addTarget(ControlEvent::TouchUpInside | ControlEvent::TouchUpOutside | ControlEvent::TouchCancel,
                          [this](Control&) { release(); });
        addSubview(button);
    }
    tintColorDidChange();
}

Stepper::~Stepper() {
    if (repeat_) repeat_->invalidate();
}

void Stepper::setValue(double v) { value_ = std::clamp(v, minimum_, maximum_); }

void Stepper::setMinimumValue(double v) {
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
    if (wraps_ && next > maximum_) next = minimum_;
    else if (wraps_ && next < minimum_) next = maximum_;
    next = std::clamp(next, minimum_, maximum_);
    if (next == value_) return;
    value_ = next;
    if (continuous_) sendActionsForControlEvents(ControlEvent::ValueChanged);
    else changedWhileHeld_ = true;
}

void Stepper::press(int direction) {
    step(direction);
    if (!autorepeat_) return;
    auto& loop = foundation::RunLoop::main();
    repeat_ = loop.scheduleTimer(kRepeatDelay, false, [this, direction] {
        repeat_ = foundation::RunLoop::main().scheduleTimer(kRepeatInterval, true, [this, direction] { step(direction); });
    });
}

void Stepper::release() {
    if (repeat_) repeat_->invalidate();
    repeat_.reset();
    if (changedWhileHeld_) sendActionsForControlEvents(ControlEvent::ValueChanged);
    changedWhileHeld_ = false;
}

void Stepper::layoutSubviews() {
    const Rect b = bounds();
    minus_->setFrame({0, 0, b.width() / 2, b.height()});
    plus_->setFrame({b.width() / 2, 0, b.width() / 2, b.height()});
}

void Stepper::tintColorDidChange() {
    for (const auto& button : {minus_, plus_}) button->layer().setBorderColor(tintColor());
}

}  // namespace ui
