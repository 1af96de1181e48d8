// The compositor: draws a view tree to pixels at its presentation values at
// a media time. Each layer's own content is drawn with cairo at the screen
// scale; each layer is composited into its parent's plane with pixman
// through the projective mapping its 4x4 transform induces on its plane
// (bilinear, with its opacity), children back to front, each layer
// flattening its subtree into its own plane.
#pragma once

#include "platform/render/Canvas.h"
#include "platform/render/Homography.h"
#include "platform/ui/Image.h"
#include "platform/ui/Screen.h"
#include "platform/ui/View.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

namespace render {

// Keep one compositor for a sequence of frames: it reuses the drawings of
// layer contents that did not change since the previous frame, and render()
// draws anew only the damaged part of its last frame: wherever a layer's look
// (its content, its place on the frame, its opacity, its shadow) changed, was
// added or went away, the boxes it covered before and covers now.
class Compositor {
public:
    // `scale`: pixels per point of the output (the main screen's by default).
    explicit Compositor(double scale = ui::Screen::main().scale());
    ~Compositor();
    Compositor(const Compositor&) = delete;
    Compositor& operator=(const Compositor&) = delete;

    double scale() const { return scale_; }

    // The view and its subtree at media time `time`, in the view's own
    // plane: an image of the view's bounds at the scale (the view's own
    // transform does not apply; its opacity and hidden flag do). Null when
    // the view is empty or too large for an image. The last frame's image is
    // drawn into again, only where damaged, once the caller has let it go.
    ui::Image::Ptr render(const ui::View& view, double time);
    // The pixel boxes the last render() drew anew (one box of the whole frame
    // when it drew all of it; none when nothing changed).
    const std::vector<PixelBox>& damage() const { return damage_; }
    // Something else drew over the last frame: the next render() draws all of it.
    void forgetFrame() { frameDrawnOver_ = true; }
    // The view's look at `time` for a transition to turn away from: its
    // content and subtree over its bounds, at full opacity.
    ui::Image::Ptr snapshot(const ui::View& view, double time);
    // Draws the view OVER `target`, its bounds coordinates mapped to target
    // pixels by `toTarget`. Drawings kept from the previous call that this
    // one did not use are dropped.
    void draw(const ui::View& view, double time, Canvas& target, const Homography& toTarget);

private:
    class ContentCache;
    class DrawnLayers;
    void drawDamage(const ui::View& view, double time, const Homography& toPixels, bool whole);
    void drawLayer(const ui::View& view, double time, Canvas& target, const Homography& toTarget);
    void drawChildren(const ui::View& view, double time, Canvas& target, const Homography& toTarget);
    void drawContent(const ui::View& view, double time, Canvas& target, const Homography& toTarget,
                     double opacity);
    void drawOldLook(const ui::Image& look, const ui::Rect& bounds, Canvas& target, const Homography& toTarget,
                     double opacity);
    void drawFlattened(const ui::View& view, double time, Canvas& target, const Homography& toTarget,
                       double opacity);

    double scale_;
    std::unique_ptr<ContentCache> cache_;
    std::unique_ptr<DrawnLayers> drawn_;
    ui::Image::Ptr frame_;
    // The canvas over frame_ while render() draws it: drawings into it skip
    // the layers that reach none of its clip.
    const Canvas* frameCanvas_ = nullptr;
    std::vector<PixelBox> damage_;
    bool frameDrawnOver_ = false;
};

// The view at `time` rendered to an image at `scale` pixels per point (null
// when the view is empty or too large for an image).
ui::Image::Ptr renderToImage(const ui::View& view, double time, double scale = ui::Screen::main().scale());

}  // namespace render
