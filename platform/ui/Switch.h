// The on/off switch: a rounded track and a round knob, 51 x 31 points
// whatever frame it is given. A tap flips it (animated) and sends
// ValueChanged; setOn does not send it. The track fills with the on tint
// (green unless set) when on.
#pragma once

#include "platform/ui/Control.h"

#include <optional>

namespace ui {

class Switch : public Control {
public:
    using Ptr = std::shared_ptr<Switch>;
    static constexpr Size size{51, 31};
    explicit Switch(Rect frame = {});
    static Ptr make(Rect frame = {}) { return std::make_shared<Switch>(frame); }
    const char* className() const override { return "UISwitch"; }

    bool isOn() const { return on_; }
    void setOn(bool on, bool animated = false);
    Color onTintColor() const { return onTint_.value_or(defaultOnTint()); }
    void setOnTintColor(std::optional<Color> c);
    static Color defaultOnTint() { return {76.0 / 255, 217.0 / 255, 100.0 / 255, 1}; }

    // Where the knob's centre rests for a state, in the switch's bounds.
    Point knobCenter(bool on) const;
    const View& knob() const { return *knob_; }
    const View& onFill() const { return *onFill_; }

    Size sizeThatFits(Size) const override { return size; }
    Size intrinsicContentSize() const override { return size; }

protected:
    void touchUpInside() override;

private:
    void place();

    bool on_ = false;
    std::optional<Color> onTint_;
    View::Ptr track_, onFill_, knob_;
};

}  // namespace ui
