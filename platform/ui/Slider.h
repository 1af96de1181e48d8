// The slider: a thin rounded track between a minimum and a maximum, filled
// in the tint colour up to a round white thumb. Only a touch that goes down
// on the thumb moves it (a tap elsewhere on the track changes nothing); the
// thumb then follows the finger, keeping where it was grabbed. A continuous
// slider sends ValueChanged for every change during the drag (and the lift),
// a non-continuous one once when the finger lifts after a change. setValue
// sends nothing.
#pragma once

#include "platform/ui/Control.h"

#include <functional>
#include <optional>

namespace ui {

class Slider : public Control {
public:
    using Ptr = std::shared_ptr<Slider>;
    static constexpr double height = 31;
    static constexpr double thumbDiameter = 28;
    explicit Slider(Rect frame = {});
    static Ptr make(Rect frame = {}) { return std::make_shared<Slider>(frame); }
    const char* className() const override { return "UISlider"; }

    float value() const { return value_; }
    // Clamped into the bounds; sends nothing.
    void setValue(float v);
    float minimumValue() const { return minimum_; }
    float maximumValue() const { return maximum_; }
    // A new bound moves the other one along when they would cross, and the
    // value back between them.
    void setMinimumValue(float v);
    void setMaximumValue(float v);
    bool isContinuous() const { return continuous_; }
    void setContinuous(bool c) { continuous_ = c; }
    bool isTracking() const { return grab_.has_value(); }

    // The filled part's colour: the tint unless set.
    Color minimumTrackTintColor() const { return minimumTrackTint_.value_or(tintColor()); }
    void setMinimumTrackTintColor(std::optional<Color> c);
    static Color maximumTrackTintColor() { return {183.0 / 255, 183.0 / 255, 183.0 / 255, 1}; }

    // Where the thumb's centre rests for a value, and the thumb's rectangle now.
    Point thumbCenter(float v) const;
    Rect thumbRect() const { return thumb_->frame(); }
    const View& thumb() const { return *thumb_; }
    const View& minimumTrack() const { return *minimumTrack_; }

    // Told after every ValueChanged, with the new value (a row showing it
    // beside the slider listens here or to the event).
    std::function<void(Slider&)> onValueChanged;

    void layoutSubviews() override;
    void tintColorDidChange() override;
    // Its own width, the standard height.
    Size sizeThatFits(Size) const override { return {bounds().width(), height}; }
    Size intrinsicContentSize() const override { return {ViewNoIntrinsicMetric, height}; }

protected:
    bool beginTracking(Point p) override;
    void continueTracking(Point p) override;
    void endTracking(Point p) override;
    void cancelTracking() override;

private:
    float valueAt(double fingerX) const;
    void moveTo(Point p);
    void changed();
    void place();

    float value_ = 0, minimum_ = 0, maximum_ = 1;
    bool continuous_ = true, changedWhileTracking_ = false;
    // Where the finger went down on the thumb, and the value then.
    struct Grab {
        double x;
        float value;
    };
    std::optional<Grab> grab_;
    std::optional<Color> minimumTrackTint_;
    View::Ptr maximumTrack_, minimumTrack_, thumb_;
};

}  // namespace ui
