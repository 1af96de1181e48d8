// The stepper: a minus and a plus half inside one rounded outline in the
// tint colour, split by a thin line, that move a value by one step between
// bounds. A press steps at once and, with auto-repeat, again 0.5 seconds
// later and then every 0.1 seconds while held (a steady pace, no speeding
// up); ValueChanged follows each step (continuous) or the release after a
// change. Without wrapping, the half that cannot move the value further is
// disabled (a held button at the bound stops repeating); with it, stepping
// past one bound continues from the other.
#pragma once

#include "platform/ui/Button.h"
#include "platform/ui/Control.h"

#include <memory>

namespace foundation { class Timer; }

namespace ui {

class Stepper : public Control {
public:
    using Ptr = std::shared_ptr<Stepper>;
    explicit Stepper(Rect frame = {});
    ~Stepper() override;
    static Ptr make(Rect frame = {}) { return std::make_shared<Stepper>(frame); }
    const char* className() const override { return "UIStepper"; }

    double value() const { return value_; }
    // Clamped into the bounds; sends nothing.
    void setValue(double v);
    double minimumValue() const { return minimum_; }
    double maximumValue() const { return maximum_; }
    double stepValue() const { return step_; }
    // Bounds that would not leave the minimum below the maximum, and steps
    // that are not positive, are refused (the stepper keeps what it has).
    void setMinimumValue(double v);
    void setMaximumValue(double v);
    void setStepValue(double v);
    bool isContinuous() const { return continuous_; }
    void setContinuous(bool c) { continuous_ = c; }
    bool autorepeat() const { return autorepeat_; }
    void setAutorepeat(bool a) { autorepeat_ = a; }
    bool wraps() const { return wraps_; }
    void setWraps(bool w);

    // One step up (+1) or down (-1), as a press does: clamped or wrapped.
    void step(int direction);
    Button& minusButton() { return *minus_; }
    Button& plusButton() { return *plus_; }
    const View& divider() const { return *divider_; }
    static constexpr double repeatDelay = 0.5;
    static constexpr double repeatInterval = 0.1;

    void layoutSubviews() override;
    void tintColorDidChange() override;

private:
    void press(int direction);
    void release();
    void refreshButtons();

    double value_ = 0, minimum_ = 0, maximum_ = 100, step_ = 1;
    bool continuous_ = true, autorepeat_ = true, wraps_ = false;
    bool changedWhileHeld_ = false;
    Button::Ptr minus_, plus_;
    View::Ptr divider_;
    std::shared_ptr<foundation::Timer> repeat_;
};

}  // namespace ui
