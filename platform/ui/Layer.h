// The layer of a view: its 3D transform, sublayer transform, opacity, shadow,
// contents and running animations. A layer belongs to exactly one view; its
// position and bounds are the view's centre and bounds.
#pragma once

#include "platform/ui/Animation.h"
#include "platform/ui/DisplayChanges.h"
#include "platform/ui/Geometry.h"
#include "platform/ui/Transform3D.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace foundation { class Timer; }

namespace ui {

class View;
class Image;

class Layer {
public:
    explicit Layer(View& owner) : view_(owner) {}
    ~Layer();
    Layer(const Layer&) = delete;
    Layer& operator=(const Layer&) = delete;

    View& view() const { return view_; }
    // The layer of the owning view's superview, or null.
    Layer* superlayer() const;

    // Model values.
    Point position() const;  // the view's centre
    Rect bounds() const;     // the view's bounds
    Rect frame() const;      // the view's frame
    const Transform3D& transform() const { return transform_; }
    void setTransform(const Transform3D& t);
    const Transform3D& sublayerTransform() const { return sublayerTransform_; }
    void setSublayerTransform(const Transform3D& t) { setDrawn(sublayerTransform_, t); }
    float opacity() const { return opacity_; }
    void setOpacity(float o);
    bool isHidden() const;
    bool isDoubleSided() const { return doubleSided_; }
    void setDoubleSided(bool b) { setDrawn(doubleSided_, b); }
    bool masksToBounds() const;  // the view's clipsToBounds
    double cornerRadius() const { return cornerRadius_; }
    void setCornerRadius(double r) { setDrawn(cornerRadius_, r); }
    // A border drawn inside the bounds, over the content, following the corner radius.
    double borderWidth() const { return borderWidth_; }
    void setBorderWidth(double w) { setDrawn(borderWidth_, w); }
    const Color& borderColor() const { return borderColor_; }
    void setBorderColor(const Color& c) { setDrawn(borderColor_, c); }
    double rasterizationScale() const { return rasterizationScale_; }
    void setRasterizationScale(double s) { rasterizationScale_ = s; }

    // Shadow: colour (opaque black by default), opacity 0, radius 3, offset (0, -3).
    const Color& shadowColor() const { return shadowColor_; }
    void setShadowColor(const Color& c) { setDrawn(shadowColor_, c); }
    float shadowOpacity() const { return shadowOpacity_; }
    void setShadowOpacity(float o) { setDrawn(shadowOpacity_, o); }
    double shadowRadius() const { return shadowRadius_; }
    void setShadowRadius(double r) { setDrawn(shadowRadius_, r); }
    Size shadowOffset() const { return shadowOffset_; }
    void setShadowOffset(Size s) { setDrawn(shadowOffset_, s); }

    // An image drawn to fill the bounds, or null.
    const std::shared_ptr<Image>& contents() const { return contents_; }
    void setContents(std::shared_ptr<Image> image) { setDrawn(contents_, std::move(image)); }

    // Animations, by key. Adding under a key in use replaces (stops) the
    // running one. A begin time of 0 becomes the current media time. A
    // finished animation with removedOnCompletion leaves the layer when the
    // main loop's clock passes its end.
    void addAnimation(const std::shared_ptr<Animation>& animation, const std::string& key);
    std::shared_ptr<const Animation> animationForKey(const std::string& key) const;
    void removeAnimationForKey(const std::string& key);
    void removeAllAnimations();
    // Keys of the animations on the layer, in the order added.
    std::vector<std::string> animationKeys() const;
    // The begin time an added animation was given (its own, or the add time).
    std::optional<double> animationBeginTime(const std::string& key) const;

    // Presentation values at media time t: the model values with the running
    // animations applied in the order added.
    Transform3D presentationTransform(double t) const;
    float presentationOpacity(double t) const;
    Point presentationPosition(double t) const;
    Rect presentationBounds(double t) const;
    Rect presentationFrame(double t) const;
    // All presentation values at once: the model values with every active animation applied at time t.
    struct State {
        Point position;
        Rect bounds;
        double opacity;
        Transform3D transform;
    };
    State presentationState(double t) const;
    // The progress 0..1 of a running transition, or nothing.
    std::optional<double> transitionProgress(double t) const;

    // Maps points of this layer's bounds coordinates into the superlayer's
    // (the owning view's superview's bounds coordinates): the transform about
    // the layer's centre, then the superlayer's sublayer transform about the
    // superlayer's centre. Projective: divide by w and flatten to z = 0.
    Transform3D transformToSuperlayer() const;
    Transform3D presentationTransformToSuperlayer(double t) const;

    // Whether a point given in the superlayer's coordinates falls inside this
    // layer's bounds after undoing the projective mapping of its plane.
    // Hidden layers are never hit.
    bool containsPointFromSuperlayer(Point pointInSuperlayer) const;
    // The deepest visible layer (this or a descendant) under the point, or null.
    Layer* hitTest(Point pointInSuperlayer);

private:
    struct Running {
        std::string key;
        std::shared_ptr<Animation> animation;
        double begin;
        std::shared_ptr<foundation::Timer> endTimer;
    };
    void stop(std::vector<Running>::iterator it, bool finished);
    void finish(const std::string& key, const Animation* animation);
    template <class Fn> void forEachActive(double t, Fn&& fn) const;

    View& view_;
    Transform3D transform_;
    Transform3D sublayerTransform_;
    float opacity_ = 1.0f;
    bool doubleSided_ = true;
    double cornerRadius_ = 0;
    double borderWidth_ = 0;
    Color borderColor_ = Color::black();
    double rasterizationScale_ = 1.0;
    Color shadowColor_ = Color::black();
    float shadowOpacity_ = 0.0f;
    double shadowRadius_ = 3.0;
    Size shadowOffset_{0, -3};
    std::shared_ptr<Image> contents_;
    std::vector<Running> running_;
};

}  // namespace ui
