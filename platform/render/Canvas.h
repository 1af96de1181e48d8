// A premultiplied ARGB32 pixel plane that cairo draws into and pixman
// composites into and out of (both read the same pixels of a ui::Image).
#pragma once

#include "platform/ui/Image.h"

#include <memory>

typedef union pixman_image pixman_image_t;

namespace render {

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

private:
    ui::Image::Ptr image_;
    cairo_surface_t* surface_ = nullptr;
    pixman_image_t* pixman_ = nullptr;
};

}  // namespace render
