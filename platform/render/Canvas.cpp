/*
 * Lets cairo and pixman work on one ui::Image: the constructor makes a view of its pixels for
 * each, and beginCairo() and finishCairo() bracket cairo's drawing so that each library sees what
 * the other wrote.
 */
#include "platform/render/Canvas.h"

#include <algorithm>
#include <cairo.h>
#include <pixman.h>

namespace render {

Canvas::Canvas(int pixelWidth, int pixelHeight, double scale)
    : Canvas(ui::Image::make(std::clamp(pixelWidth, 1, kMaxSide), std::clamp(pixelHeight, 1, kMaxSide),
                             scale > 0 ? scale : 1.0)) {}

Canvas::Canvas(ui::Image::Ptr image) : image_(std::move(image)) {
    surface_ = image_->makeSurface();
    pixman_ = pixman_image_create_bits(PIXMAN_a8r8g8b8, image_->pixelWidth(), image_->pixelHeight(),
                                       reinterpret_cast<uint32_t*>(image_->data()), image_->stride());
}

// The views go first; image_, whose memory pixman_ points into, is released only after this body.
Canvas::~Canvas() {
    pixman_image_unref(pixman_);
    cairo_surface_destroy(surface_);
}

cairo_t* Canvas::beginCairo() {
    cairo_surface_mark_dirty(surface_);  // pixman may have written since cairo last looked
    cairo_t* cr = cairo_create(surface_);
    // An empty clip box lets no drawing through.
    if (clip_) {
        cairo_rectangle(cr, clip_->x0, clip_->y0, clip_->x1 - clip_->x0, clip_->y1 - clip_->y0);
        cairo_clip(cr);
    }
    return cr;
}

void Canvas::finishCairo(cairo_t* cr) {
    cairo_destroy(cr);
    cairo_surface_flush(surface_);
}

}  // namespace render
