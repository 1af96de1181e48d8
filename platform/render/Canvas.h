// A premultiplied ARGB32 pixel plane that cairo draws into and pixman
// composites into and out of (both read the same pixels of a ui::Image).
#pragma once

#include "platform/ui/Image.h"

#include <algorithm>
#include <memory>
#include <optional>

typedef union pixman_image pixman_image_t;

namespace render {

// Whole pixels x0 <= x < x1, y0 <= y < y1.
struct PixelBox {
    int x0, y0, x1, y1;
    bool empty() const { return x1 <= x0 || y1 <= y0; }
    bool operator==(const PixelBox&) const = default;
    PixelBox intersection(const PixelBox& o) const {
        return {std::max(x0, o.x0), std::max(y0, o.y0), std::min(x1, o.x1), std::min(y1, o.y1)};
    }
};

class Canvas {
public:
    // Transparent; each side is clamped to 1 .. kMaxSide pixels so callers
    // need no special case.
    static constexpr int kMaxSide = 16384;
    Canvas(int pixelWidth, int pixelHeight, double scale = 1.0);
    // Wraps an existing image, which must not be null (the canvas draws into its pixels).
    explicit Canvas(ui::Image::Ptr image);
    ~Canvas();
    Canvas(const Canvas&) = delete;
    Canvas& operator=(const Canvas&) = delete;

    int width() const { return image_->pixelWidth(); }
    int height() const { return image_->pixelHeight(); }
    const ui::Image::Ptr& image() const { return image_; }

    // A cairo context over the pixels; the caller destroys it. Call
    // finishCairo() after drawing so pixman sees the result.
    cairo_t* beginCairo();
    void finishCairo(cairo_t* cr);
    pixman_image_t* pixman() const { return pixman_; }

    // Drawings through beginCairo() and composite() leave the pixels outside
    // the clip alone; nothing while no clip is set.
    const std::optional<PixelBox>& clip() const { return clip_; }
    // Narrows the clip to a box for the scope's lifetime.
    class ClipScope {
    public:
        ClipScope(Canvas& canvas, const PixelBox& box) : canvas_(canvas), previous_(canvas.clip_) {
            canvas.clip_ = previous_ ? previous_->intersection(box) : box;
        }
        ~ClipScope() { canvas_.clip_ = previous_; }
        ClipScope(const ClipScope&) = delete;
        ClipScope& operator=(const ClipScope&) = delete;

    private:
        Canvas& canvas_;
        std::optional<PixelBox> previous_;
    };

private:
    ui::Image::Ptr image_;
    cairo_surface_t* surface_ = nullptr;
    pixman_image_t* pixman_ = nullptr;
    std::optional<PixelBox> clip_;
};

}  // namespace render
