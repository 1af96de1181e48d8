/*
 * Runs a layer's animations and maps points between a layer and its superlayer. Animations leave
 * the model values alone: a presentation query copies them into a State and applies the animations
 * active at time t, in list order. The list running_ is shared by adding, end timers and removal,
 * and an animation leaves it through stop, which also calls its handler. The geometry half builds
 * one matrix from position, bounds and transforms, and hit testing inverts it on the way down the
 * view tree.
 */
#include "platform/ui/Layer.h"

#include "platform/foundation/RunLoop.h"
#include "platform/ui/View.h"

#include <algorithm>
#include <cmath>
#include <string_view>

namespace ui {

namespace {

template <class T> const T* as(const AnimatedValue& v) { return std::get_if<T>(&v); }

// The axis named by the last letter of a key path, or nothing.
std::optional<Point3D> axisOf(std::string_view path, std::string_view prefix) {
    if (path == prefix) return Point3D{0, 0, 1};  // "transform.rotation" turns about z
    // Accepts the prefix plus a dot and one letter, as in "transform.rotation.x". The length is
    // tested first, which keeps the index of the dot in range.
    if (path.size() != prefix.size() + 2 || path.substr(0, prefix.size()) != prefix || path[prefix.size()] != '.')
        return std::nullopt;
    switch (path.back()) {
    case 'x': return Point3D{1, 0, 0};
    case 'y': return Point3D{0, 1, 0};
    case 'z': return Point3D{0, 0, 1};
    default: return std::nullopt;
    }
}

// An additive value builds on the transform left by earlier animations; any other value replaces
// the whole transform, not just the named component.
void applyTransformPath(Layer::State& s, std::string_view path, double v, bool additive) {
    if (auto axis = axisOf(path, "transform.rotation")) {
        s.transform = additive ? Transform3DRotate(s.transform, v, axis->x, axis->y, axis->z)
                               : Transform3DMakeRotation(v, axis->x, axis->y, axis->z);
    } else if (path == "transform.scale") {
        // The bare path is matched before axisOf sees it, because axisOf would read it as the z
        // axis and scale depth alone.
        s.transform = additive ? Transform3DScale(s.transform, v, v, v) : Transform3DMakeScale(v, v, v);
    } else if (auto axis = axisOf(path, "transform.scale")) {
        const double x = axis->x ? v : 1, y = axis->y ? v : 1, z = axis->z ? v : 1;
        s.transform = additive ? Transform3DScale(s.transform, x, y, z) : Transform3DMakeScale(x, y, z);
    } else if (auto axis = axisOf(path, "transform.translation")) {
        const double x = axis->x * v, y = axis->y * v, z = axis->z * v;
        s.transform = additive ? Transform3DTranslate(s.transform, x, y, z) : Transform3DMakeTranslation(x, y, z);
    }
}

// A value whose type does not suit the key path is ignored: the cast gives null and the state
// stays as it was.
void apply(Layer::State& s, const PropertyAnimation& a, double progress) {
    const auto value = a.valueAtProgress(progress);
    if (!value) return;
    const std::string_view path = a.keyPath();
    const bool add = a.isAdditive();
    if (path == "position") {
        if (auto p = as<Point>(*value)) s.position = add ? Point{s.position.x + p->x, s.position.y + p->y} : *p;
    } else if (path == "bounds") {
        if (auto r = as<Rect>(*value)) s.bounds = *r;
    } else if (path == "transform") {
        // The left operand of a concatenation takes effect first, so the animated transform acts
        // before the one already in the state.
        if (auto t = as<Transform3D>(*value)) s.transform = add ? Transform3DConcat(*t, s.transform) : *t;
    } else if (auto d = as<double>(*value)) {
        if (path == "position.x") s.position.x = add ? s.position.x + *d : *d;
        else if (path == "position.y") s.position.y = add ? s.position.y + *d : *d;
        else if (path == "opacity") s.opacity = add ? s.opacity + *d : *d;
        else if (path.starts_with("transform.")) applyTransformPath(s, path, *d, add);
    }
}

Point anchorOf(const Rect& bounds) { return {bounds.midX(), bounds.midY()}; }

// Layer-local bounds coordinates -> superlayer coordinates.
Transform3D mappingToSuperlayer(const Rect& bounds, Point position, const Transform3D& transform,
                                const Layer* superlayer, const Rect& superBounds) {
    const Point a = anchorOf(bounds);
    // Moving the centre to the origin first makes the transform pivot there. With bounds 100 by 40
    // at (0, 0), position (200, 100) and no transform, the corner (0, 0) goes to (-50, -20) and
    // then to (150, 80).
    Transform3D m = Transform3DConcat(Transform3DMakeTranslation(-a.x, -a.y, 0), transform);
    m = Transform3DConcat(m, Transform3DMakeTranslation(position.x, position.y, 0));
    if (superlayer && !superlayer->sublayerTransform().isIdentity()) {
        const Point b = anchorOf(superBounds);
        // The sublayer transform pivots about the superlayer's centre, hence the shift there and
        // the shift back after it.
        m = Transform3DConcat(m, Transform3DMakeTranslation(-b.x, -b.y, 0));
        m = Transform3DConcat(m, superlayer->sublayerTransform());
        m = Transform3DConcat(m, Transform3DMakeTranslation(b.x, b.y, 0));
    }
    return m;
}

}  // namespace

Layer::~Layer() {
    // The timers' callbacks capture this layer, so they must not fire once it is gone. Stop
    // handlers are not called here.
    for (auto& r : running_)
        if (r.endTimer) r.endTimer->invalidate();
}

Layer* Layer::superlayer() const {
    View* s = view_.superview();
    return s ? &s->layer() : nullptr;
}

Point Layer::position() const { return view_.center(); }
Rect Layer::bounds() const { return view_.bounds(); }
Rect Layer::frame() const { return view_.frame(); }
bool Layer::isHidden() const { return view_.isHidden(); }
bool Layer::masksToBounds() const { return view_.clipsToBounds(); }

void Layer::setTransform(const Transform3D& t) { setDrawn(transform_, t); }
void Layer::setOpacity(float o) { setDrawn(opacity_, o); }

// ---- animations

void Layer::addAnimation(const std::shared_ptr<Animation>& animation, const std::string& key) {
    if (!animation) return;
    if (!key.empty()) {
        auto it = std::find_if(running_.begin(), running_.end(), [&](const Running& r) { return r.key == key; });
        // The replaced animation's handler hears "not finished" before the new animation joins the
        // list.
        if (it != running_.end()) stop(it, false);
    }
    const double now = foundation::mediaTime();
    // The list holds a clone rather than the caller's object, and the address of that clone
    // identifies this run to finish.
    Running r{key, animation->clone(), animation->beginTime() == 0 ? now : animation->beginTime(), nullptr};
    // An animation repeating for ever never finishes by itself.
    if (r.animation->removedOnCompletion() && std::isfinite(r.animation->activeDuration())) {
        const double end = r.begin + r.animation->activeDuration();
        const Animation* identity = r.animation.get();
        // With begin 10, active duration 2 and now 10.5 the timer waits 1.5 seconds. An end
        // already in the past gives 0, so the animation finishes from the run loop and not inside
        // this call.
        r.endTimer = foundation::RunLoop::main().scheduleTimer(std::max(0.0, end - now), false,
                                                               [this, key, identity] { finish(key, identity); });
    }
    noteAnimationRunsUntil(r.begin + std::max(0.0, r.animation->duration()));
    running_.push_back(std::move(r));
}

// The key alone could name a newer animation added since the timer was set; comparing the address
// as well keeps a late timer from stopping it.
void Layer::finish(const std::string& key, const Animation* animation) {
    auto it = std::find_if(running_.begin(), running_.end(),
                           [&](const Running& r) { return r.key == key && r.animation.get() == animation; });
    if (it != running_.end()) stop(it, true);
}

// Leaves the list before the handler runs, so the handler may add animations.
void Layer::stop(std::vector<Running>::iterator it, bool finished) {
    // The handler may change running_ and so invalidate the iterator. The local copy also keeps
    // the animation alive while its handler runs.
    Running r = std::move(*it);
    running_.erase(it);
    noteDisplayChange();
    if (r.endTimer) r.endTimer->invalidate();
    if (r.animation->onStop()) r.animation->onStop()(finished);
}

std::shared_ptr<const Animation> Layer::animationForKey(const std::string& key) const {
    for (const auto& r : running_)
        if (r.key == key) return r.animation;
    return nullptr;
}

void Layer::removeAnimationForKey(const std::string& key) {
    auto it = std::find_if(running_.begin(), running_.end(), [&](const Running& r) { return r.key == key; });
    if (it != running_.end()) stop(it, false);
}

// Takes the front entry afresh each round, since a handler can change the list and a held iterator
// would not survive that. Animations added by a handler are stopped too.
void Layer::removeAllAnimations() {
    while (!running_.empty()) stop(running_.begin(), false);
}

std::vector<std::string> Layer::animationKeys() const {
    std::vector<std::string> keys;
    for (const auto& r : running_) keys.push_back(r.key);
    return keys;
}

std::optional<double> Layer::animationBeginTime(const std::string& key) const {
    for (const auto& r : running_)
        if (r.key == key) return r.begin;
    return std::nullopt;
}

// An animation without progress at t is skipped. The callback must not add or remove animations,
// as the loop iterates over running_ directly.
template <class Fn> void Layer::forEachActive(double t, Fn&& fn) const {
    for (const auto& r : running_)
        if (auto p = r.animation->progressAt(r.begin, t)) fn(*r.animation, *p);
}

Layer::State Layer::presentationState(double t) const {
    State s{position(), bounds(), opacity_, transform_};
    // Order matters: from a model x of 10, an additive 5 gives 15 and a later plain 40 gives 40;
    // the other way round the result is 45.
    forEachActive(t, [&](const Animation& a, double p) {
        if (auto property = dynamic_cast<const PropertyAnimation*>(&a)) apply(s, *property, p);
    });
    return s;
}

Transform3D Layer::presentationTransform(double t) const { return presentationState(t).transform; }
float Layer::presentationOpacity(double t) const { return static_cast<float>(presentationState(t).opacity); }
Point Layer::presentationPosition(double t) const { return presentationState(t).position; }
Rect Layer::presentationBounds(double t) const { return presentationState(t).bounds; }

// Leaves the transform out: a centre of (100, 50) and a size of 40 by 20 give the origin (80, 40).
Rect Layer::presentationFrame(double t) const {
    const Layer::State s = presentationState(t);
    return {s.position.x - s.bounds.size.width / 2, s.position.y - s.bounds.size.height / 2, s.bounds.size.width,
            s.bounds.size.height};
}

std::optional<double> Layer::transitionProgress(double t) const {
    std::optional<double> progress;
    forEachActive(t, [&](const Animation& a, double p) {
        // When several transitions are active, the one added last decides.
        if (dynamic_cast<const Transition*>(&a)) progress = p;
    });
    return progress;
}

// ---- geometry

Transform3D Layer::transformToSuperlayer() const {
    const Layer* super = superlayer();
    return mappingToSuperlayer(bounds(), position(), transform_, super, super ? super->bounds() : Rect{});
}

Transform3D Layer::presentationTransformToSuperlayer(double t) const {
    const Layer* super = superlayer();
    const Layer::State s = presentationState(t);
    // The superlayer's bounds are taken at the same t, so the pivot of its sublayer transform
    // follows its own animation.
    return mappingToSuperlayer(s.bounds, s.position, s.transform, super,
                               super ? super->presentationBounds(t) : Rect{});
}

bool Layer::containsPointFromSuperlayer(Point p) const {
    if (isHidden()) return false;
    // When the mapping yields no local point for p, the layer counts as missed.
    const auto local = Transform3DUnprojectPoint(transformToSuperlayer(), p);
    return local && bounds().contains(*local);
}

Layer* Layer::hitTest(Point p) {
    if (!containsPointFromSuperlayer(p)) return nullptr;
    // The dereference relies on the check above, which has just obtained a value from the same
    // matrix and point.
    const Point local = *Transform3DUnprojectPoint(transformToSuperlayer(), p);
    const auto& children = view_.subviews();
    // Later subviews lie in front, so they are asked first. Children are reached only through a
    // hit on this layer, so their parts outside its bounds are not hit.
    for (auto it = children.rbegin(); it != children.rend(); ++it)
        if (Layer* hit = (*it)->layer().hitTest(local)) return hit;
    return this;
}

}  // namespace ui
