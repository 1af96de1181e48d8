// Layer animations: evaluated at a media time into presentation values.
// An animation added to a layer is copied; changing the original afterwards
// does not change the running one.
#pragma once

#include "platform/ui/Geometry.h"
#include "platform/ui/Transform3D.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <variant>
#include <vector>

namespace ui {

// A cubic Bezier timing curve from (0,0) to (1,1) with two control points.
class TimingFunction {
public:
    static TimingFunction linear();
    static TimingFunction easeIn();          // (0.42, 0) (1, 1)
    static TimingFunction easeOut();         // (0, 0) (0.58, 1)
    static TimingFunction easeInEaseOut();   // (0.42, 0) (0.58, 1)
    static TimingFunction defaultCurve();    // (0.25, 0.1) (0.25, 1)
    TimingFunction(double x1, double y1, double x2, double y2);

    // Progress 0..1 of time into progress 0..1 of the value.
    double apply(double t) const;
    bool operator==(const TimingFunction&) const = default;

private:
    double x1_, y1_, x2_, y2_;
};

// Whether an animation shows its values before it begins and after it ends.
enum class FillMode { removed, backwards, forwards, both };

// A value of an animated property.
using AnimatedValue = std::variant<double, Point, Rect, Transform3D>;

class Animation {
public:
    virtual ~Animation() = default;
    virtual std::shared_ptr<Animation> clone() const = 0;

    // Absolute media time; 0 means "when added to the layer".
    double beginTime() const { return beginTime_; }
    void setBeginTime(double t) { beginTime_ = t; }
    double duration() const { return duration_; }
    void setDuration(double d) { duration_ = d; }
    const TimingFunction& timingFunction() const { return timing_; }
    void setTimingFunction(const TimingFunction& f) { timing_ = f; }
    bool removedOnCompletion() const { return removedOnCompletion_; }
    void setRemovedOnCompletion(bool b) { removedOnCompletion_ = b; }
    FillMode fillMode() const { return fillMode_; }
    void setFillMode(FillMode m) { fillMode_ = m; }
    // How many times the duration plays (1 by default; infinity: for ever).
    double repeatCount() const { return repeatCount_; }
    void setRepeatCount(double n) { repeatCount_ = n; }
    // Duration times the repeat count (at least one play).
    double activeDuration() const;

    // Called once when the animation leaves its layer: finished = true when it
    // ran to its end, false when it was replaced or removed before.
    using StopHandler = std::function<void(bool finished)>;
    const StopHandler& onStop() const { return onStop_; }
    void setOnStop(StopHandler h) { onStop_ = std::move(h); }

    // Progress 0..1 after the timing function at time t for an animation that
    // began at `begin`; nothing while it has no effect (before its begin or
    // after its end, unless filled).
    std::optional<double> progressAt(double begin, double t) const;

private:
    double beginTime_ = 0;
    double duration_ = 0.25;
    TimingFunction timing_ = TimingFunction::linear();
    bool removedOnCompletion_ = true;
    FillMode fillMode_ = FillMode::removed;
    double repeatCount_ = 1;
    StopHandler onStop_;
};

// An animation of one key path of a layer.
// Key paths: "position", "position.x", "position.y", "bounds", "opacity",
// "transform", "transform.rotation" (= z), "transform.rotation.x/y/z",
// "transform.scale", "transform.scale.x/y/z", "transform.translation.x/y/z".
class PropertyAnimation : public Animation {
public:
    const std::string& keyPath() const { return keyPath_; }
    void setKeyPath(std::string k) { keyPath_ = std::move(k); }
    // Additive: the animated value is added to the model value (rotations and
    // scales act on the transform before it, positions offset the centre).
    bool isAdditive() const { return additive_; }
    void setAdditive(bool a) { additive_ = a; }

    // The animated value at progress p (0..1), or nothing when there is none.
    virtual std::optional<AnimatedValue> valueAtProgress(double p) const = 0;

private:
    std::string keyPath_;
    bool additive_ = false;
};

// From one value to another (the view animations record these).
class BasicAnimation : public PropertyAnimation {
public:
    static std::shared_ptr<BasicAnimation> make(std::string keyPath, AnimatedValue from, AnimatedValue to);
    std::shared_ptr<Animation> clone() const override;

    const AnimatedValue& fromValue() const { return from_; }
    const AnimatedValue& toValue() const { return to_; }
    void setFromValue(AnimatedValue v) { from_ = std::move(v); }
    void setToValue(AnimatedValue v) { to_ = std::move(v); }
    std::optional<AnimatedValue> valueAtProgress(double p) const override;

private:
    AnimatedValue from_ = 0.0, to_ = 0.0;
};

// Scalar keyframes, linearly interpolated. With key times missing or not
// matching the values in number, the values are spaced evenly. Repeated key
// times are allowed: the last keyframe at a time wins from that time on.
class KeyframeAnimation : public PropertyAnimation {
public:
    static std::shared_ptr<KeyframeAnimation> make(std::string keyPath);
    std::shared_ptr<Animation> clone() const override;

    const std::vector<double>& values() const { return values_; }
    void setValues(std::vector<double> v) { values_ = std::move(v); }
    const std::vector<double>& keyTimes() const { return keyTimes_; }
    void setKeyTimes(std::vector<double> k) { keyTimes_ = std::move(k); }

    // The interpolated scalar at progress p; nothing without values.
    std::optional<double> scalarAtProgress(double p) const;
    std::optional<AnimatedValue> valueAtProgress(double p) const override;

private:
    std::vector<double> values_;
    std::vector<double> keyTimes_;
};

// A transition between the layer's old and new look; "fade" cross-fades.
class Transition : public Animation {
public:
    static std::shared_ptr<Transition> make(std::string type = "fade");
    std::shared_ptr<Animation> clone() const override;
    const std::string& type() const { return type_; }
    void setType(std::string t) { type_ = std::move(t); }

private:
    std::string type_;
};

}  // namespace ui
