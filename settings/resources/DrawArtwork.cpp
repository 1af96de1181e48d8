// Draws the bundle's artwork into a folder at build time: the product icon
// at the sizes the pages show it, and the share button's heart. Each image is
// drawn at twice the size it is shown at, so it stays sharp when scaled down.
#include "settings/resources/PngArtwork.h"

#include <cairo.h>

#include <cmath>
#include <cstdio>
#include <functional>
#include <memory>
#include <string>

namespace {

// The accent colour of the pages, on the unit scale.
constexpr double kAccent[3] = {255 / 255.0, 80 / 255.0, 70 / 255.0};

void roundedSquare(cairo_t* cr, double size) {
    const double r = size * 0.225;
    cairo_new_sub_path(cr);
    cairo_arc(cr, size - r, r, r, -M_PI / 2, 0);
    cairo_arc(cr, size - r, size - r, r, 0, M_PI / 2);
    cairo_arc(cr, r, size - r, r, M_PI / 2, M_PI);
    cairo_arc(cr, r, r, r, M_PI, 3 * M_PI / 2);
    cairo_close_path(cr);
}

void orbit(cairo_t* cr, double size, double tilt, double planetAngle, double planetRadius) {
    const double c = size / 2;
    cairo_save(cr);
    cairo_translate(cr, c, c);
    cairo_rotate(cr, tilt);
    cairo_scale(cr, 1.0, 0.38);
    cairo_arc(cr, 0, 0, size * 0.36, 0, 2 * M_PI);
    cairo_restore(cr);
    cairo_set_line_width(cr, size * 0.035);
    cairo_set_source_rgba(cr, 1, 1, 1, 0.85);
    cairo_stroke(cr);
    // The planet rides on the orbit's ellipse.
    const double x = size * 0.36 * std::cos(planetAngle), y = size * 0.36 * 0.38 * std::sin(planetAngle);
    const double px = c + x * std::cos(tilt) - y * std::sin(tilt), py = c + x * std::sin(tilt) + y * std::cos(tilt);
    cairo_arc(cr, px, py, planetRadius, 0, 2 * M_PI);
    cairo_set_source_rgb(cr, 1, 1, 1);
    cairo_fill(cr);
}

// The product icon: the accent gradient under a sun with two tilted orbits.
void productIcon(cairo_t* cr, double size) {
    std::unique_ptr<cairo_pattern_t, decltype(&cairo_pattern_destroy)> gradient(
        cairo_pattern_create_linear(0, 0, 0, size), cairo_pattern_destroy);
    cairo_pattern_add_color_stop_rgb(gradient.get(), 0, 1.0, 0.55, 0.45);
    cairo_pattern_add_color_stop_rgb(gradient.get(), 1, kAccent[0] * 0.82, kAccent[1] * 0.6, kAccent[2] * 0.6);
    roundedSquare(cr, size);
    cairo_set_source(cr, gradient.get());
    cairo_fill(cr);
    orbit(cr, size, -0.45, 0.6, size * 0.055);
    orbit(cr, size, 0.45, 3.9, size * 0.045);
    cairo_arc(cr, size / 2, size / 2, size * 0.11, 0, 2 * M_PI);
    cairo_set_source_rgb(cr, 1.0, 0.93, 0.55);
    cairo_fill_preserve(cr);
    cairo_set_source_rgba(cr, 0, 0, 0, 0.2);
    cairo_set_line_width(cr, size * 0.015);
    cairo_stroke(cr);
}

// The share button: a heart in the accent colour, with a soft highlight.
void heart(cairo_t* cr, double size) {
    const double s = size;
    cairo_move_to(cr, s * 0.5, s * 0.88);
    cairo_curve_to(cr, s * 0.1, s * 0.6, s * 0.02, s * 0.38, s * 0.12, s * 0.22);
    cairo_curve_to(cr, s * 0.24, s * 0.04, s * 0.45, s * 0.1, s * 0.5, s * 0.28);
    cairo_curve_to(cr, s * 0.55, s * 0.1, s * 0.76, s * 0.04, s * 0.88, s * 0.22);
    cairo_curve_to(cr, s * 0.98, s * 0.38, s * 0.9, s * 0.6, s * 0.5, s * 0.88);
    cairo_close_path(cr);
    cairo_set_source_rgb(cr, kAccent[0], kAccent[1], kAccent[2]);
    cairo_fill(cr);
    cairo_arc(cr, s * 0.3, s * 0.3, s * 0.07, 0, 2 * M_PI);
    cairo_set_source_rgba(cr, 1, 1, 1, 0.55);
    cairo_fill(cr);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s OUTPUT_FOLDER\n", argv[0]);
        return 2;
    }
    const std::string folder = argv[1];
    const bool written = artwork::writePng(folder + "/Icon-Small.png", 58, productIcon) &&
                         artwork::writePng(folder + "/Icon-60.png", 180, productIcon) &&
                         artwork::writePng(folder + "/Heart.png", 58, heart);
    return written ? 0 : 1;
}
