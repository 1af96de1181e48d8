/*
 * Keeps the view tree and turns property changes into layer animations. The geometry, transform
 * and alpha setters read the presentation value, store the new model value, then record an
 * animation if the innermost animation block and transaction permit it. Tree edits run through
 * attach and detachFromSuperview, which keep the owning subview list and the raw superview pointer
 * in step, while the callers order the hooks around them. Size changes resize children and set
 * marks that climb to the root, and layoutIfNeeded follows those marks back down. Point conversion
 * and hit testing walk the same tree, one layer transform at a time.
 */
#include "platform/ui/View.h"

#include "platform/foundation/RunLoop.h"
#include "platform/ui/Gesture.h"
#include "platform/ui/LayoutConstraint.h"
#include "platform/ui/Transaction.h"
#include "platform/ui/Window.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace ui {

namespace {

// The host toolkit's class tree, so that class look-ups and kind tests by
// name work for views made here.
const bool classesRegistered = [] {
    // The second argument is the base class. Apart from NSObject, a base is registered before the
    // classes placed under it, so keep that order when adding names.
    runtime::registerClass("UIResponder", "NSObject");
    runtime::registerClass("UIView", "UIResponder");
    for (const char* name : {"UILabel", "UIImageView", "UIWindow", "UIAlertView", "UIControl", "UIScrollView",
                             "UITableViewCell", "UINavigationBar", "UIActivityIndicatorView"})
        runtime::registerClass(name, "UIView");
    for (const char* name : {"UIButton", "UISwitch"}) runtime::registerClass(name, "UIControl");
    runtime::registerClass("UITableView", "UIScrollView");
    runtime::registerClass("UIViewController", "UIResponder");
    runtime::registerClass("UINavigationController", "UIViewController");
    runtime::registerClass("UIBarButtonItem", "NSObject");
    runtime::registerClass("UIImage", "NSObject");
    runtime::registerClass("UIScreen", "NSObject");
    // The value carries no information; it only gives the constant an initialiser, so that the
    // registrations run during static initialisation.
    return true;
}();

// ---- animation blocks

// The animations one animate() call recorded and how many ended early.
struct AnimationGroup {
    int recorded = 0;
    int stoppedEarly = 0;
};

// One open animate() or performWithoutAnimation() call. Blocks nest as a stack and only the
// innermost is consulted, so an inner call replaces the timing of the outer one instead of
// combining with it.
struct AnimationBlock {
    double duration;
    double delay;
    TimingFunction curve;
    std::shared_ptr<AnimationGroup> group;  // null: recording switched off
};

std::vector<AnimationBlock>& blocks() {
    static std::vector<AnimationBlock> open;
    return open;
}

// The block that a change made now should record into, or null when there is none, when the
// innermost block has no group, or when the open transaction disables actions. The pointer aims
// into the vector, so it must not be kept across opening or closing a block.
const AnimationBlock* recordingBlock() {
    if (blocks().empty() || !blocks().back().group || Transaction::disableActions()) return nullptr;
    return &blocks().back();
}

// Ties a block to a C++ scope, so the stack is popped even when the caller's function throws.
struct BlockScope {
    explicit BlockScope(AnimationBlock b) { blocks().push_back(std::move(b)); }
    ~BlockScope() { blocks().pop_back(); }
};

// Result for points that have no image under a projection. NaN compares unequal to itself, so test
// for it with std::isnan, not with ==.
const Point kUnmapped{std::numeric_limits<double>::quiet_NaN(), std::numeric_limits<double>::quiet_NaN()};

// Grows the flexible parts of one axis (leading margin, extent, trailing
// margin) by delta, in proportion to their current lengths.
void resizeAxis(double& origin, double& extent, double parentOld, double delta, bool flexLead, bool flexExtent,
                bool flexTrail) {
    // The trailing margin is never written, because it follows from the other two. Example: in a
    // parent of 100, origin 20 and extent 60 leave a trail of 20. With delta 40 and flexible lead
    // and extent, the total is 80, so the lead gains 10 and the extent 30, giving 30 and 90 with
    // the trail still 20 of 140.
    const int flexible = int(flexLead) + int(flexExtent) + int(flexTrail);
    if (flexible == 0 || delta == 0) return;
    const double lead = origin, trail = parentOld - origin - extent;
    const double total = (flexLead ? lead : 0) + (flexExtent ? extent : 0) + (flexTrail ? trail : 0);
    // When the flexible lengths add up to zero there is no proportion to follow, so delta is split
    // equally, which also avoids a division by zero.
    auto share = [&](double length) { return total != 0 ? delta * length / total : delta / flexible; };
    if (flexLead) origin += share(lead);
    if (flexExtent) extent += share(extent);
}

}  // namespace

// Writes the fields directly instead of calling the setters, so creating a view inside an
// animation block records nothing. The layout flag starts out true, so a new view gets its first
// layout pass without a request.
View::View(Rect frame) {
    (void)classesRegistered;
    center_ = {frame.origin.x + frame.size.width / 2, frame.origin.y + frame.size.height / 2};
    bounds_ = {Point{}, frame.size};
}

// Children and recognizers are shared and may outlive this view, so their raw back pointers are
// cleared here.
View::~View() {
    for (auto& child : subviews_) child->superview_ = nullptr;
    for (auto& r : recognizers_) r->view_ = nullptr;
}

View::Ptr View::make(Rect frame) { return std::make_shared<View>(frame); }

// ---- geometry

Rect View::frame() const {
    return {center_.x - bounds_.size.width / 2, center_.y - bounds_.size.height / 2, bounds_.size.width,
            bounds_.size.height};
}

// Splits the frame into centre and bounds size, keeping the bounds origin. Both parts go through
// their setters, so one frame change can record a position and a bounds animation.
void View::setFrame(const Rect& frame) {
    setCenter({frame.origin.x + frame.size.width / 2, frame.origin.y + frame.size.height / 2});
    setBounds({bounds_.origin, frame.size});
}

void View::setBounds(const Rect& bounds) {
    const Rect old = bounds_;
    // Read before the model changes, so an animation begins where the view is drawn now, even in
    // the middle of an earlier animation.
    const Rect from = layer_.presentationBounds(foundation::mediaTime());
    setDrawn(bounds_, bounds);
    recordChange("bounds", from, bounds);
    // A change of origin alone moves the content without relayout. The new bounds must already be
    // stored here, because resizeSubviews takes the new size from them. Children resized inside an
    // animation block record animations of their own.
    if (old.size != bounds.size) {
        setNeedsLayout();
        resizeSubviews(old.size);
    }
}

void View::setCenter(Point center) {
    const Point from = layer_.presentationPosition(foundation::mediaTime());
    setDrawn(center_, center);
    recordChange("position", from, center);
}

void View::setTransform(const Transform3D& t) {
    const Transform3D from = layer_.presentationTransform(foundation::mediaTime());
    layer_.setTransform(t);
    recordChange("transform", from, t);
}

void View::setAlpha(float a) {
    const double from = layer_.presentationOpacity(foundation::mediaTime());
    layer_.setOpacity(a);
    recordChange("opacity", from, double(a));
}

// Adds an explicit animation from the drawn value to the new one. The model value has already been
// set by the caller, so returning early here means the change simply shows at once.
void View::recordChange(const char* keyPath, AnimatedValue from, AnimatedValue to) {
    const AnimationBlock* block = recordingBlock();
    if (!block || from == to) return;
    auto animation = BasicAnimation::make(keyPath, std::move(from), std::move(to));
    animation->setDuration(block->duration);
    animation->setTimingFunction(block->curve);
    animation->setBeginTime(foundation::mediaTime() + block->delay);
    // During the delay the view shows where it starts from.
    if (block->delay > 0) animation->setFillMode(FillMode::backwards);
    // Held weakly, since only the open block and a pending completion need the counts. Without a
    // completion the group is gone once animate() returns, and the callback then does nothing.
    std::weak_ptr<AnimationGroup> group = block->group;
    animation->setOnStop([group](bool finished) {
        if (auto g = group.lock(); g && !finished) ++g->stoppedEarly;
    });
    ++block->group->recorded;
    // The key path doubles as the animation's key, so there is one slot per property.
    layer_.addAnimation(animation, keyPath);
}

// ---- hierarchy

void View::addSubview(const Ptr& view) {
    if (!view) return;
    if (view->superview_ == this) {
        bringSubviewToFront(view.get());
        return;
    }
    attach(view, subviews_.size());
}

// For a view already here, the index counts positions after the view has been taken out: inserting
// A at 2 in [A, B, C] gives [B, C, A]. The hierarchy hooks do not run for such a reorder.
void View::insertSubview(const Ptr& view, std::size_t index) {
    if (!view) return;
    if (view->superview_ == this) {
        subviews_.erase(std::find(subviews_.begin(), subviews_.end(), view));
        subviews_.insert(subviews_.begin() + std::min(index, subviews_.size()), view);
        noteDisplayChange();
        return;
    }
    attach(view, index);
}

void View::insertSubviewBelow(const Ptr& view, const View* sibling) {
    auto it = std::find_if(subviews_.begin(), subviews_.end(), [&](const Ptr& v) { return v.get() == sibling; });
    // An unknown sibling puts the view in front of all others.
    std::size_t index = it == subviews_.end() ? subviews_.size() : std::size_t(it - subviews_.begin());
    // Example: placing A below C in [A, B, C] finds C at 2. Taking A out shifts C to 1, so the
    // index drops to 1 and the result is [B, A, C].
    if (view && view->superview_ == this && it != subviews_.end() &&
        std::find(subviews_.begin(), it, view) != it)
        --index;  // the view leaves a place in front of the sibling first
    insertSubview(view, index);
}

void View::insertSubviewAbove(const Ptr& view, const View* sibling) {
    auto it = std::find_if(subviews_.begin(), subviews_.end(), [&](const Ptr& v) { return v.get() == sibling; });
    std::size_t index = it == subviews_.end() ? subviews_.size() : std::size_t(it - subviews_.begin()) + 1;
    if (view && view->superview_ == this && it != subviews_.end() &&
        std::find(subviews_.begin(), it, view) != it)
        --index;
    insertSubview(view, index);
}

// A view cannot become its own descendant: that would be a cycle of owners.
void View::attach(const Ptr& view, std::size_t index) {
    // Also refuses adding a view to itself. The return comes before the hooks, so a refused view
    // stays where it was and hears nothing.
    if (isDescendantOfView(view.get())) return;
    // Taken before the move, since window() is found by walking the superviews and would give the
    // new answer afterwards.
    Window* const oldWindow = view->window();
    view->willMoveToSuperview(this);
    if (view->superview_) view->detachFromSuperview();
    subviews_.insert(subviews_.begin() + std::min(index, subviews_.size()), view);
    view->superview_ = this;
    // A view that became dirty while detached could only mark its old ancestors. The new ones are
    // marked here, or a pass from the root would not reach it.
    if (view->wantsLayoutPass()) view->markWayToLayout();
    noteDisplayChange();
    view->didMoveToSuperview();
    // A view with its own tint is unaffected by the new superview, and so is the subtree that
    // inherits from it.
    if (!view->tintColor_) view->notifyTintChanged();
    // Moving within one window leaves the window unchanged, so didMoveToWindow is not called.
    if (view->window() != oldWindow) view->notifyMovedToWindow();
}

// Requires a superview. Erasing the entry drops the superview's ownership, so the caller must hold
// a shared pointer, as the object is still used afterwards.
void View::detachFromSuperview() {
    auto& siblings = superview_->subviews_;
    siblings.erase(std::find_if(siblings.begin(), siblings.end(), [&](const Ptr& v) { return v.get() == this; }));
    superview_ = nullptr;
    noteDisplayChange();
}

void View::removeFromSuperview() {
    if (!superview_) return;
    // The superview may hold the last owning pointer; this one keeps the view alive until the
    // remaining hooks have run.
    const Ptr keepAlive = self();
    Window* const oldWindow = window();
    willMoveToSuperview(nullptr);
    detachFromSuperview();
    didMoveToSuperview();
    if (oldWindow) notifyMovedToWindow();
}

void View::notifyMovedToWindow() {
    didMoveToWindow();
    // Iterates over a copy, because a hook may add or remove subviews.
    const auto children = subviews_;
    for (const auto& child : children) child->notifyMovedToWindow();
}

// ---- tint

Color View::tintColor() const {
    for (const View* v = this; v; v = v->superview_)
        if (v->tintColor_) return *v->tintColor_;
    return systemTintColor();
}

void View::setTintColor(std::optional<Color> c) {
    if (tintColor_ == c) return;
    tintColor_ = c;
    notifyTintChanged();
}

// Views with a tint of their own keep it, and so does their subtree.
void View::notifyTintChanged() {
    tintColorDidChange();
    const auto children = subviews_;
    for (const auto& child : children)
        if (!child->tintColor_) child->notifyTintChanged();
}

void View::bringSubviewToFront(const View* view) {
    auto it = std::find_if(subviews_.begin(), subviews_.end(), [&](const Ptr& v) { return v.get() == view; });
    if (it == subviews_.end() || it + 1 == subviews_.end()) return;
    // Rotating keeps the order of the others: bringing B forward in [A, B, C, D] gives [A, C, D,
    // B].
    std::rotate(it, it + 1, subviews_.end());
    noteDisplayChange();
}

void View::sendSubviewToBack(const View* view) {
    auto it = std::find_if(subviews_.begin(), subviews_.end(), [&](const Ptr& v) { return v.get() == view; });
    if (it == subviews_.end() || it == subviews_.begin()) return;
    std::rotate(subviews_.begin(), it, it + 1);
    noteDisplayChange();
}

// Climbs the superviews, so the cost is the depth of this view, not the size of the other's
// subtree. A null argument gives false.
bool View::isDescendantOfView(const View* view) const {
    for (const View* v = this; v; v = v->superview_)
        if (v == view) return true;
    return false;
}

View* View::viewWithTag(std::int64_t tag) {
    // Tags start at 0, so searching for 0 matches the first view that was never tagged, often this
    // one.
    if (tag_ == tag) return this;
    for (const auto& child : subviews_)
        if (View* found = child->viewWithTag(tag)) return found;
    return nullptr;
}

Window* View::window() const {
    const View* root = this;
    while (root->superview_) root = root->superview_;
    // Null when the root is a plain view, that is, when the tree is not in a window.
    return dynamic_cast<Window*>(const_cast<View*>(root));
}

// ---- autoresizing and layout

void View::resizeSubviews(Size oldSize) {
    if (!autoresizesSubviews_) return;
    const auto children = subviews_;
    for (const auto& child : children) child->autoresize(oldSize, bounds_.size);
}

// Works on the frame, with each axis on its own. An unchanged frame is not set again, which spares
// the child's setters and any recording.
void View::autoresize(Size oldParent, Size newParent) {
    using namespace Autoresizing;
    const unsigned m = autoresizingMask_;
    if (m == None) return;
    Rect f = frame();
    resizeAxis(f.origin.x, f.size.width, oldParent.width, newParent.width - oldParent.width,
               m & FlexibleLeftMargin, m & FlexibleWidth, m & FlexibleRightMargin);
    resizeAxis(f.origin.y, f.size.height, oldParent.height, newParent.height - oldParent.height,
               m & FlexibleTopMargin, m & FlexibleHeight, m & FlexibleBottomMargin);
    if (f != frame()) setFrame(f);
}

void View::setNeedsLayout() {
    needsLayout_ = true;
    markWayToLayout();
}

void View::markWayToLayout() {
    for (View* v = superview_; v; v = v->superview_) v->descendantNeedsLayout_ = true;
}

void View::layoutIfNeeded() {
    if (needsLayout_) {
        // Cleared before the call, so a request made during layoutSubviews is kept for another
        // pass instead of being wiped out.
        needsLayout_ = false;
        layoutSubviews();
        // Runs after layoutSubviews, so for the subviews they name the constraints have the last
        // word on the frame.
        if (!constraints_.empty()) applyConstraints(*this, constraints_);
    }
    // Tested only now, because the steps above may resize children and thereby mark them; those
    // are then laid out in this same pass. The flag is cleared before descending, so marks set by
    // the children's layouts survive.
    if (!descendantNeedsLayout_) return;
    descendantNeedsLayout_ = false;
    // Only the marked children, held while laid out: a layout may remove them.
    std::vector<Ptr> marked;
    for (const auto& child : subviews_)
        if (child->wantsLayoutPass()) marked.push_back(child);
    for (const auto& child : marked) child->layoutIfNeeded();
}

Size View::sizeThatFits(Size) const { return bounds_.size; }

void View::addConstraint(const std::shared_ptr<LayoutConstraint>& constraint) {
    constraints_.push_back(constraint);
    setNeedsLayout();
}

void View::addConstraints(const std::vector<std::shared_ptr<LayoutConstraint>>& constraints) {
    constraints_.insert(constraints_.end(), constraints.begin(), constraints.end());
    setNeedsLayout();
}

void View::removeConstraint(const LayoutConstraint* constraint) {
    std::erase_if(constraints_, [&](const auto& c) { return c.get() == constraint; });
    setNeedsLayout();
}

void View::sizeToFit() {
    const Rect f = frame();
    setFrame({f.origin, sizeThatFits(f.size)});
}

// ---- coordinates

Transform3D View::transformToSuperview() const { return layer_.transformToSuperlayer(); }
Transform3D View::transformToSuperview(double t) const { return layer_.presentationTransformToSuperlayer(t); }

namespace {

// Drops z after each layer: sublayers are drawn into their parent's plane.
Transform3D flatten(Transform3D m) {
    // With row vectors the third column produces z. Clearing it drops depth but keeps the
    // perspective terms in the fourth column.
    m.m13 = m.m23 = m.m33 = m.m43 = 0;
    return m;
}

// Multiplies the steps from the inside out, so the view's own mapping acts on a point first. The
// root's transform is not included, and a view that is its own ancestor argument gives the
// identity. An ancestor that is not on the path is treated like null.
template <class Step> Transform3D chainTo(const View* from, const View* ancestor, Step step) {
    Transform3D m;
    for (const View* v = from; v && v != ancestor && v->superview(); v = v->superview())
        m = Transform3DConcat(m, flatten(step(*v)));
    return m;
}

// The first superview of a, starting with a itself, that also contains b; null when they are in
// different trees. b must not be null.
const View* commonAncestor(const View* a, const View* b) {
    for (const View* v = a; v; v = v->superview())
        if (b->isDescendantOfView(v)) return v;
    return nullptr;
}

Point upTo(Point p, const View* from, const View* ancestor) {
    for (const View* v = from; v && v != ancestor && v->superview(); v = v->superview()) {
        const auto q = Transform3DProjectPoint(v->transformToSuperview(), p);
        if (!q) return kUnmapped;
        p = *q;
    }
    return p;
}

// Collects the path from the target upwards, then walks it backwards, because the outermost
// mapping has to be undone first.
Point downFrom(Point p, const View* ancestor, const View* to) {
    std::vector<const View*> path;
    for (const View* v = to; v && v != ancestor && v->superview(); v = v->superview()) path.push_back(v);
    for (auto it = path.rbegin(); it != path.rend(); ++it) {
        const auto q = Transform3DUnprojectPoint((*it)->transformToSuperview(), p);
        if (!q) return kUnmapped;
        p = *q;
    }
    return p;
}

}  // namespace

Transform3D View::transformToAncestor(const View* ancestor) const {
    return chainTo(this, ancestor, [](const View& v) { return v.transformToSuperview(); });
}

Transform3D View::transformToAncestor(const View* ancestor, double t) const {
    return chainTo(this, ancestor, [t](const View& v) { return v.transformToSuperview(t); });
}

// Up to the nearest common ancestor, then down; views of different trees meet
// at their roots, which share the screen's coordinates.
Point View::convertPointToView(Point p, const View* view) const {
    // Example with untransformed siblings at x = 10 and x = 30 in one parent: the point (5, 5) of
    // the first is (15, 5) in the parent and (-15, 5) in the second. When both views are the same,
    // neither walk takes a step.
    const View* meet = view ? commonAncestor(this, view) : nullptr;
    const Point there = upTo(p, this, meet);
    return view ? downFrom(there, meet, view) : there;
}

Point View::convertPointFromView(Point p, const View* view) const {
    if (view) return view->convertPointToView(p, this);
    return downFrom(p, nullptr, this);
}

namespace {
// A rectangle may turn into any quadrilateral, so all four corners are converted and enclosed. The
// result can be larger than the shape: a 10 by 10 square turned by 45 degrees gives a box about
// 14.1 wide.
template <class Convert> Rect boundingBox(const Rect& r, Convert convert) {
    const Point corners[] = {convert({r.minX(), r.minY()}), convert({r.maxX(), r.minY()}),
                             convert({r.minX(), r.maxY()}), convert({r.maxX(), r.maxY()})};
    return boundingRect(corners);
}
}  // namespace

Rect View::convertRectToView(const Rect& r, const View* view) const {
    return boundingBox(r, [&](Point p) { return convertPointToView(p, view); });
}

Rect View::convertRectFromView(const Rect& r, const View* view) const {
    return boundingBox(r, [&](Point p) { return convertPointFromView(p, view); });
}

// ---- hit testing

bool View::pointInside(Point point) const { return bounds_.contains(point); }

View* View::hitTest(Point point) {
    // The bounds test comes before the children, so parts of a subview outside this view receive
    // no hits, even when clipping is off.
    if (hidden_ || alpha() < 0.01f || !userInteractionEnabled_ || !pointInside(point)) return nullptr;
    const auto children = subviews_;
    // Subviews are stored back to front, so walking backwards asks the frontmost first. The
    // mapping uses model transforms, so during an animation a view is hit at its destination, not
    // where it is drawn.
    for (auto it = children.rbegin(); it != children.rend(); ++it) {
        const auto local = Transform3DUnprojectPoint((*it)->transformToSuperview(), point);
        if (!local) continue;
        if (View* hit = (*it)->hitTest(*local)) return hit;
    }
    return this;
}

// ---- gesture recognizers

void View::addGestureRecognizer(const std::shared_ptr<GestureRecognizer>& recognizer) {
    if (!recognizer || recognizer->view_ == this) return;
    // Must come before view_ is set, because the removal resets that pointer to null.
    if (View* old = recognizer->view_) old->removeGestureRecognizer(recognizer.get());
    recognizer->view_ = this;
    recognizers_.push_back(recognizer);
}

void View::removeGestureRecognizer(const GestureRecognizer* recognizer) {
    auto it = std::find_if(recognizers_.begin(), recognizers_.end(),
                           [&](const auto& r) { return r.get() == recognizer; });
    if (it == recognizers_.end()) return;
    (*it)->view_ = nullptr;
    recognizers_.erase(it);
}

// ---- view animations

void View::animate(double duration, double delay, const TimingFunction& curve,
                   const std::function<void()>& animations, Completion completion) {
    // Without a positive duration there is no group, which switches recording off: the changes
    // apply at once, even inside an outer block.
    auto group = duration > 0 ? std::make_shared<AnimationGroup>() : nullptr;
    {
        BlockScope scope({duration, delay, curve, group});
        if (animations) animations();
    }
    if (!completion) return;
    // The block is closed by now, and the timer is set whether or not anything was recorded. A
    // delay of 0.5 and a duration of 0.25 fire it after 0.75 seconds. The capture keeps the
    // group's counts alive until then.
    foundation::RunLoop::main().scheduleTimer(std::max(0.0, delay) + std::max(0.0, duration), false,
                                              [group, completion = std::move(completion)] {
                                                  // With 3 recorded, 2 stopped early still report true
                                                  // and 3 report false. The test for recorded > 0
                                                  // matters, because 0 == 0 would otherwise report an
                                                  // empty block as unfinished.
                                                  const bool allStopped =
                                                      group && group->recorded > 0 &&
                                                      group->stoppedEarly == group->recorded;
                                                  completion(!allStopped);
                                              });
}

void View::animate(double duration, double delay, const std::function<void()>& animations, Completion completion) {
    animate(duration, delay, defaultAnimationCurve(), animations, std::move(completion));
}

void View::animate(double duration, const std::function<void()>& animations, Completion completion) {
    animate(duration, 0, defaultAnimationCurve(), animations, std::move(completion));
}

void View::performWithoutAnimation(const std::function<void()>& changes) {
    // The null group is what stops the recording; the timing values are never read.
    BlockScope scope({0, 0, TimingFunction::linear(), nullptr});
    if (changes) changes();
}

void addFadeTransition(View& view, double duration, const TimingFunction& timing) {
    auto fade = Transition::make("fade");
    fade->setDuration(duration);
    fade->setTimingFunction(timing);
    // Goes straight to the layer, so neither animation blocks nor disabled actions affect it.
    view.layer().addAnimation(fade, "transition");
}

}  // namespace ui
