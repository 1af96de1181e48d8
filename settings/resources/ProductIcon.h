// The product icon, drawn with cairo: by the bundle's artwork program at
// the sizes the pages show it, and by the package's icon program for the
// desktop's icon theme.
#pragma once

#include <cairo.h>

#include <cmath>
#include <memory>

namespace artwork {

// The accent colour of the pages, on the unit scale.
inline constexpr double kAccent[3] = {255 / 255.0, 80 / 255.0, 70 / 255.0};

inline void roundedSquare(cairo_t* cr, double size) {
    const double r = size * 0.225;
    cairo_new_sub_path(cr);
    cairo_arc(cr, size - r, r, r, -M_PI / 2, 0);
    cairo_arc(cr, size - r, size - r, r, 0, M_PI / 2);
    cairo_arc(cr, r, size - r, r, M_PI / 2, M_PI);
    cairo_arc(cr, r, r, r, M_PI, 3 * M_PI / 2);
    cairo_close_path(cr);
}

inline void orbit(cairo_t* cr, double size, double tilt, double planetAngle, double planetRadius) {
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
inline void productIcon(cairo_t* cr, double size) {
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

}  // namespace artwork
