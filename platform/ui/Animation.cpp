/*
 * Turns a media time into an animated value in two steps. progressAt maps the time to eased
 * progress, or to nothing while the animation has no effect, and valueAtProgress of the property
 * animations maps that progress to a value. A transition has progress but no value of its own.
 * Clones copy every setting, the stop handler included.
 */
#include "platform/ui/Animation.h"

#include <algorithm>
#include <cmath>

namespace ui {

// ---- timing curves

TimingFunction::TimingFunction(double x1, double y1, double x2, double y2) : x1_(x1), y1_(y1), x2_(x2), y2_(y2) {}
TimingFunction TimingFunction::linear() { return {0, 0, 1, 1}; }
TimingFunction TimingFunction::easeIn() { return {0.42, 0, 1, 1}; }
TimingFunction TimingFunction::easeOut() { return {0, 0, 0.58, 1}; }
TimingFunction TimingFunction::easeInEaseOut() { return {0.42, 0, 0.58, 1}; }
TimingFunction TimingFunction::defaultCurve() { return {0.25, 0.1, 0.25, 1}; }

namespace {
// One coordinate of the curve at parameter s; the start point is 0, so its term drops out, and the
// end point 1 leaves s cubed.
double bezier(double p1, double p2, double s) {
    const double u = 1 - s;
    return 3 * u * u * s * p1 + 3 * u * s * s * p2 + s * s * s;
}
}  // namespace

double TimingFunction::apply(double t) const {
    t = std::clamp(t, 0.0, 1.0);
    // Control points on the diagonal make the curve y = x, so the search can be skipped and the
    // result is exact.
    if (x1_ == y1_ && x2_ == y2_) return t;
    // x(s) is monotonic for control points inside 0..1, so bisection finds s.
    double lo = 0, hi = 1, s = t;
    // Each step halves the interval, so 60 steps narrow it to about the precision of a double. For
    // easeIn, t = 0.6575 leads to s = 0.5 and a result of 0.5.
    for (int i = 0; i < 60; ++i) {
        s = (lo + hi) / 2;
        if (bezier(x1_, x2_, s) < t) lo = s;
        else hi = s;
    }
    return bezier(y1_, y2_, (lo + hi) / 2);
}

// ---- base

std::optional<double> Animation::progressAt(double begin, double t) const {
    const bool fillsBackwards = fillMode_ == FillMode::backwards || fillMode_ == FillMode::both;
    const bool fillsForwards = fillMode_ == FillMode::forwards || fillMode_ == FillMode::both;
    if (t < begin) return fillsBackwards ? std::optional<double>(timing_.apply(0)) : std::nullopt;
    // The end itself counts as over: begin 10, duration 2, one play is finished at t = 12. Testing
    // the duration first also keeps zero out of the division below.
    if (duration_ <= 0 || t >= begin + activeDuration())
        return fillsForwards ? std::optional<double>(timing_.apply(1)) : std::nullopt;
    // Finds the place within the current play: begin 10, duration 2, three plays, t = 13 gives
    // 0.5.
    return timing_.apply(std::fmod(t - begin, duration_) / duration_);
}

// A repeat count below 1 still plays once, and an infinite one gives an infinite duration for
// positive durations.
double Animation::activeDuration() const { return std::max(0.0, duration_) * std::max(1.0, repeatCount_); }

// ---- from/to

namespace {
// The overloads share one name so that the visitor in valueAtProgress can pick by the type held;
// points and rectangles come down to this scalar one.
double mix(double a, double b, double p) { return a + (b - a) * p; }
Point mix(Point a, Point b, double p) { return {mix(a.x, b.x, p), mix(a.y, b.y, p)}; }
Rect mix(const Rect& a, const Rect& b, double p) {
    return {mix(a.origin, b.origin, p), Size{mix(a.size.width, b.size.width, p), mix(a.size.height, b.size.height, p)}};
}
Transform3D mix(const Transform3D& a, const Transform3D& b, double p) { return Transform3DInterpolate(a, b, p); }
}  // namespace

std::shared_ptr<BasicAnimation> BasicAnimation::make(std::string keyPath, AnimatedValue from, AnimatedValue to) {
    auto a = std::make_shared<BasicAnimation>();
    a->setKeyPath(std::move(keyPath));
    a->from_ = std::move(from);
    a->to_ = std::move(to);
    return a;
}

std::shared_ptr<Animation> BasicAnimation::clone() const { return std::make_shared<BasicAnimation>(*this); }

std::optional<AnimatedValue> BasicAnimation::valueAtProgress(double p) const {
    // Values of different kinds cannot be mixed, so the end value applies at every progress;
    // std::get below would throw without this check.
    if (from_.index() != to_.index()) return to_;
    return std::visit(
        [&](const auto& from) -> AnimatedValue {
            using T = std::decay_t<decltype(from)>;
            return mix(from, std::get<T>(to_), p);
        },
        from_);
}

// ---- keyframes

std::shared_ptr<KeyframeAnimation> KeyframeAnimation::make(std::string keyPath) {
    auto a = std::make_shared<KeyframeAnimation>();
    a->setKeyPath(std::move(keyPath));
    return a;
}

std::shared_ptr<Animation> KeyframeAnimation::clone() const { return std::make_shared<KeyframeAnimation>(*this); }

// Values {0, 10, 20} without key times get the times 0, 0.5 and 1; p = 0.75 then lies halfway
// through the second segment and gives 15.
std::optional<double> KeyframeAnimation::scalarAtProgress(double p) const {
    const std::size_t n = values_.size();
    if (n == 0) return std::nullopt;
    if (n == 1) return values_[0];
    std::vector<double> times = keyTimes_;
    if (times.size() != n) {
        times.resize(n);
        // A single value has returned already, so n - 1 is at least 1.
        for (std::size_t i = 0; i < n; ++i) times[i] = double(i) / double(n - 1);
    }
    if (p < times[0]) return values_[0];
    // The last keyframe at or before p starts the segment, so of repeated
    // key times the last one counts.
    std::size_t i = 0;
    while (i + 1 < n && times[i + 1] <= p) ++i;
    if (i + 1 == n) return values_[n - 1];
    // Above zero, because the loop stopped at a next key time later than p while this one is not;
    // repeated key times therefore cause no division by zero.
    const double span = times[i + 1] - times[i];
    return mix(values_[i], values_[i + 1], (p - times[i]) / span);
}

std::optional<AnimatedValue> KeyframeAnimation::valueAtProgress(double p) const {
    const auto v = scalarAtProgress(p);
    if (!v) return std::nullopt;
    return AnimatedValue(*v);
}

// ---- transitions

std::shared_ptr<Transition> Transition::make(std::string type) {
    auto t = std::make_shared<Transition>();
    t->setType(std::move(type));
    return t;
}

std::shared_ptr<Animation> Transition::clone() const { return std::make_shared<Transition>(*this); }

}  // namespace ui
