// Views: the rectangle tree the product builds its interface from. Each view
// owns its layer and its subviews (back to front); the superview is a
// non-owning pointer. Frame derives from centre and bounds size and ignores
// the transform. Everything here runs on the main thread.
#pragma once

#include "platform/runtime/Runtime.h"
#include "platform/ui/Animation.h"
#include "platform/ui/Geometry.h"
#include "platform/ui/Layer.h"
#include "platform/ui/Transform3D.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace ui {

class GestureRecognizer;
class LayoutConstraint;
class Window;

// An intrinsic content size component that the view does not have.
inline constexpr double ViewNoIntrinsicMetric = -1;

// Which edges and extents of a view follow its superview's size changes.
namespace Autoresizing {
constexpr unsigned None = 0;
constexpr unsigned FlexibleLeftMargin = 1u << 0;
constexpr unsigned FlexibleWidth = 1u << 1;
constexpr unsigned FlexibleRightMargin = 1u << 2;
constexpr unsigned FlexibleTopMargin = 1u << 3;
constexpr unsigned FlexibleHeight = 1u << 4;
constexpr unsigned FlexibleBottomMargin = 1u << 5;
}  // namespace Autoresizing

namespace AccessibilityTrait {
constexpr unsigned None = 0;
// Touches reach the view directly instead of through the assistive tool's gestures.
constexpr unsigned AllowsDirectInteraction = 1u << 0;
}  // namespace AccessibilityTrait

class View : public runtime::Object {
public:
    using Ptr = std::shared_ptr<View>;

    explicit View(Rect frame = {});
    ~View() override;
    View(const View&) = delete;
    View& operator=(const View&) = delete;
    static Ptr make(Rect frame = {});
    const char* className() const override { return "UIView"; }

    // Geometry. Changing the bounds size lays out the subviews' autoresizing
    // and requests a layout pass. Inside an animation block these setters
    // record animations (see animate()).
    Rect frame() const;
    void setFrame(const Rect& frame);
    Rect bounds() const { return bounds_; }
    void setBounds(const Rect& bounds);
    Point center() const { return center_; }
    void setCenter(Point center);
    // The layer's transform, about the centre.
    const Transform3D& transform() const { return layer_.transform(); }
    void setTransform(const Transform3D& t);

    // Appearance.
    bool isHidden() const { return hidden_; }
    void setHidden(bool h) { setDrawn(hidden_, h); }
    float alpha() const { return layer_.opacity(); }  // the layer's opacity
    void setAlpha(float a);
    bool clipsToBounds() const { return clipsToBounds_; }
    void setClipsToBounds(bool c) { setDrawn(clipsToBounds_, c); }
    const std::optional<Color>& backgroundColor() const { return backgroundColor_; }
    void setBackgroundColor(std::optional<Color> c) { setDrawn(backgroundColor_, c); }
    // Tint: the view's own when set, else its superview's, else the system's.
    // Setting or clearing it (nullopt) tells the subtree (tintColorDidChange).
    Color tintColor() const;
    const std::optional<Color>& ownTintColor() const { return tintColor_; }
    void setTintColor(std::optional<Color> c);
    static Color systemTintColor() { return {0.0, 122.0 / 255, 1.0, 1.0}; }
    bool isUserInteractionEnabled() const { return userInteractionEnabled_; }
    void setUserInteractionEnabled(bool e) { userInteractionEnabled_ = e; }
    std::int64_t tag() const { return tag_; }
    // Accessibility: whether assistive tools see this view as one element,
    // and its traits (AccessibilityTrait flags).
    bool isAccessibilityElement() const { return accessibilityElement_; }
    void setIsAccessibilityElement(bool e) { accessibilityElement_ = e; }
    unsigned accessibilityTraits() const { return accessibilityTraits_; }
    void setAccessibilityTraits(unsigned traits) { accessibilityTraits_ = traits; }
    void setTag(std::int64_t t) { tag_ = t; }

    Layer& layer() { return layer_; }
    const Layer& layer() const { return layer_; }

    // Hierarchy. Adding a view that is already a subview brings it to the
    // front; adding another view's subview moves it here.
    View* superview() const { return superview_; }
    const std::vector<Ptr>& subviews() const { return subviews_; }
    void addSubview(const Ptr& view);
    // The index is clamped to 0..count.
    void insertSubview(const Ptr& view, std::size_t index);
    void insertSubviewBelow(const Ptr& view, const View* sibling);
    void insertSubviewAbove(const Ptr& view, const View* sibling);
    void removeFromSuperview();
    void bringSubviewToFront(const View* view);
    void sendSubviewToBack(const View* view);
    bool isDescendantOfView(const View* view) const;  // true for itself
    // This view or the first descendant (depth first) with the tag.
    View* viewWithTag(std::int64_t tag);
    // The window at the root of this view's tree, or null.
    Window* window() const;
    // A shared pointer to this view (it must be owned by one).
    Ptr self() { return std::static_pointer_cast<View>(shared_from_this()); }

    // Autoresizing.
    unsigned autoresizingMask() const { return autoresizingMask_; }
    void setAutoresizingMask(unsigned mask) { autoresizingMask_ = mask; }
    bool autoresizesSubviews() const { return autoresizesSubviews_; }
    void setAutoresizesSubviews(bool a) { autoresizesSubviews_ = a; }

    // Layout. Marking a view marks the way to it from the root, so a layout
    // pass visits only marked views and the way to them.
    void setNeedsLayout();
    bool needsLayout() const { return needsLayout_; }
    // Runs layoutSubviews on this view when needed, then on the views of its
    // subtree that need it.
    void layoutIfNeeded();
    virtual void layoutSubviews() {}
    // A plain view keeps its size.
    virtual Size sizeThatFits(Size size) const;
    void sizeToFit();
    // The size the content wants, component by component; a plain view has
    // none (ViewNoIntrinsicMetric).
    virtual Size intrinsicContentSize() const { return {ViewNoIntrinsicMetric, ViewNoIntrinsicMetric}; }

    // Layout constraints held by this view, relating it and its subviews.
    // At each layout pass (after layoutSubviews) they are solved and the
    // frames of the subviews they name are set.
    void addConstraint(const std::shared_ptr<LayoutConstraint>& constraint);
    void addConstraints(const std::vector<std::shared_ptr<LayoutConstraint>>& constraints);
    void removeConstraint(const LayoutConstraint* constraint);
    const std::vector<std::shared_ptr<LayoutConstraint>>& constraints() const { return constraints_; }

    // Coordinates, through the layer transforms (projective; points that
    // cannot be mapped come back as NaN). A null view means the window
    // (the root of this tree).
    Point convertPointToView(Point p, const View* view) const;
    Point convertPointFromView(Point p, const View* view) const;
    Rect convertRectToView(const Rect& r, const View* view) const;
    Rect convertRectFromView(const Rect& r, const View* view) const;

    // The mapping of this view's bounds coordinates into its superview's
    // bounds coordinates (the layer transform about the centre, then the
    // superview's sublayer transform), model or presentation at time t.
    Transform3D transformToSuperview() const;
    Transform3D transformToSuperview(double t) const;
    // The same into an ancestor's coordinates (null: the root), flattened to
    // the plane of each layer on the way as the layers are drawn.
    Transform3D transformToAncestor(const View* ancestor) const;
    Transform3D transformToAncestor(const View* ancestor, double t) const;

    // Presentation values at media time t.
    Point presentationCenter(double t) const { return layer_.presentationPosition(t); }
    Rect presentationFrame(double t) const { return layer_.presentationFrame(t); }

    // Hit testing, the point in this view's coordinates. Hidden views, views
    // with alpha below 0.01 and views without user interaction are skipped.
    virtual View* hitTest(Point point);
    virtual bool pointInside(Point point) const;

    // Touch-filtering facts: a subclass with its own touch handling answers true.
    virtual bool handlesTouchesBegan() const { return false; }
    virtual bool handlesTouchesMoved() const { return false; }
    virtual bool isScrollView() const { return false; }
    virtual bool isButton() const { return false; }
    // Scroll views: whether scrolling is on, and the scrollable content size.
    virtual bool canScroll() const { return false; }
    virtual Size contentSize() const { return {}; }

    // Gesture recognizers, owned by the view.
    void addGestureRecognizer(const std::shared_ptr<GestureRecognizer>& recognizer);
    void removeGestureRecognizer(const GestureRecognizer* recognizer);
    const std::vector<std::shared_ptr<GestureRecognizer>>& gestureRecognizers() const { return recognizers_; }

    // Hierarchy hooks.
    virtual void willMoveToSuperview(View* /*newSuperview*/) {}
    virtual void didMoveToSuperview() {}
    virtual void didMoveToWindow() {}
    // The tint this view inherits or holds changed (also on moving to a new superview).
    virtual void tintColorDidChange() {}

    // View animations. Inside `animations`, changes of frame, centre, bounds,
    // alpha and transform of any view record animations from their current
    // presentation values to the new model values (which change at once),
    // beginning at now + delay, unless the innermost open transaction
    // disables actions. The completion runs on the main run loop when the
    // media clock reaches now + delay + duration; finished is false when all
    // of its animations were replaced or removed before, true otherwise
    // (also when nothing changed).
    using Completion = std::function<void(bool finished)>;
    static void animate(double duration, double delay, const TimingFunction& curve,
                        const std::function<void()>& animations, Completion completion);
    static void animate(double duration, double delay, const std::function<void()>& animations,
                        Completion completion);
    static void animate(double duration, const std::function<void()>& animations, Completion completion = {});
    // Runs `changes` with recording switched off, even inside an animation block.
    static void performWithoutAnimation(const std::function<void()>& changes);
    // The curve used when none is given.
    static TimingFunction defaultAnimationCurve() { return TimingFunction::easeInEaseOut(); }

private:
    void attach(const Ptr& view, std::size_t index);
    void detachFromSuperview();
    void resizeSubviews(Size oldSize);
    void autoresize(Size oldParentSize, Size newParentSize);
    void notifyMovedToWindow();
    bool wantsLayoutPass() const { return needsLayout_ || descendantNeedsLayout_; }
    void markWayToLayout();
    void notifyTintChanged();
    void recordChange(const char* keyPath, AnimatedValue from, AnimatedValue to);

    Layer layer_{*this};
    Point center_;
    Rect bounds_;
    View* superview_ = nullptr;
    std::vector<Ptr> subviews_;
    std::vector<std::shared_ptr<GestureRecognizer>> recognizers_;
    std::vector<std::shared_ptr<LayoutConstraint>> constraints_;
    std::optional<Color> backgroundColor_;
    std::optional<Color> tintColor_;
    unsigned autoresizingMask_ = Autoresizing::None;
    std::int64_t tag_ = 0;
    unsigned accessibilityTraits_ = 0;
    bool accessibilityElement_ = false;
    bool hidden_ = false;
    bool clipsToBounds_ = false;
    bool userInteractionEnabled_ = true;
    bool autoresizesSubviews_ = true;
    bool needsLayout_ = true;
    bool descendantNeedsLayout_ = false;
};

// Adds a cross-fade transition under the key "transition" to the view's layer.
void addFadeTransition(View& view, double duration, const TimingFunction& timing = TimingFunction::easeInEaseOut());

}  // namespace ui
