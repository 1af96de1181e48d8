// Shared by the build-time artwork programs: one square picture drawn with
// cairo and written as a PNG.
#pragma once

#include <cairo.h>

#include <cstdio>
#include <functional>
#include <memory>
#include <string>

namespace artwork {

// `drawing` paints a square of `pixels` on a side; false (and a message) when the file cannot be written.
inline bool writePng(const std::string& file, int pixels, const std::function<void(cairo_t*, double size)>& drawing) {
    std::unique_ptr<cairo_surface_t, decltype(&cairo_surface_destroy)> surface(
        cairo_image_surface_create(CAIRO_FORMAT_ARGB32, pixels, pixels), cairo_surface_destroy);
    std::unique_ptr<cairo_t, decltype(&cairo_destroy)> cr(cairo_create(surface.get()), cairo_destroy);
    drawing(cr.get(), pixels);
    cairo_surface_flush(surface.get());
    if (cairo_surface_write_to_png(surface.get(), file.c_str()) == CAIRO_STATUS_SUCCESS) return true;
    std::fprintf(stderr, "cannot write %s\n", file.c_str());
    return false;
}

}  // namespace artwork
