// Draws the tutorial's two pictures into a folder at build time: the product
// mark on white (the welcome picture and the demonstration carousels' icons)
// and the credits card the welcome picture turns over to. Both are drawn at
// twice the size the welcome panel shows them.
#include "settings/resources/PngArtwork.h"

#include <cairo.h>

#include <cmath>
#include <cstdio>
#include <functional>
#include <memory>
#include <string>

namespace {

constexpr double kAccent[3] = {255 / 255.0, 80 / 255.0, 70 / 255.0};
constexpr int kPixels = 400;

void whiteCard(cairo_t* cr, double size) {
    const double r = size * 0.2, inset = size * 0.02;
    cairo_new_sub_path(cr);
    cairo_arc(cr, size - inset - r, inset + r, r, -M_PI / 2, 0);
    cairo_arc(cr, size - inset - r, size - inset - r, r, 0, M_PI / 2);
    cairo_arc(cr, inset + r, size - inset - r, r, M_PI / 2, M_PI);
    cairo_arc(cr, inset + r, inset + r, r, M_PI, 3 * M_PI / 2);
    cairo_close_path(cr);
    cairo_set_source_rgb(cr, 1, 1, 1);
    cairo_fill(cr);
}

// An accent ring about the centre, squashed into an ellipse and tilted, with its planet.
void ring(cairo_t* cr, double size, double tilt, double planet) {
    const double c = size / 2, a = size * 0.34, b = a * 0.36;
    cairo_save(cr);
    cairo_translate(cr, c, c);
    cairo_rotate(cr, tilt);
    cairo_save(cr);
    cairo_scale(cr, 1.0, b / a);
    cairo_arc(cr, 0, 0, a, 0, 2 * M_PI);
    cairo_restore(cr);
    cairo_set_line_width(cr, size * 0.03);
    cairo_set_source_rgb(cr, kAccent[0], kAccent[1], kAccent[2]);
    cairo_stroke(cr);
    cairo_arc(cr, a * std::cos(planet), b * std::sin(planet), size * 0.045, 0, 2 * M_PI);
    cairo_fill(cr);
    cairo_restore(cr);
}

void productMark(cairo_t* cr, double size) {
    whiteCard(cr, size);
    ring(cr, size, -0.45, 0.7);
    ring(cr, size, 0.45, 3.8);
    cairo_arc(cr, size / 2, size / 2, size * 0.1, 0, 2 * M_PI);
    cairo_set_source_rgb(cr, 1.0, 0.72, 0.25);
    cairo_fill(cr);
}

void centredText(cairo_t* cr, double size, double y, const char* text, double points, bool bold) {
    cairo_select_font_face(cr, "Sans", CAIRO_FONT_SLANT_NORMAL, bold ? CAIRO_FONT_WEIGHT_BOLD : CAIRO_FONT_WEIGHT_NORMAL);
    cairo_set_font_size(cr, points);
    cairo_text_extents_t extents;
    cairo_text_extents(cr, text, &extents);
    cairo_move_to(cr, (size - extents.width) / 2 - extents.x_bearing, y);
    cairo_show_text(cr, text);
}

void credits(cairo_t* cr, double size) {
    whiteCard(cr, size);
    cairo_set_source_rgb(cr, kAccent[0], kAccent[1], kAccent[2]);
    centredText(cr, size, size * 0.3, "Orrery", size * 0.14, true);
    cairo_set_source_rgb(cr, 0.25, 0.25, 0.25);
    centredText(cr, size, size * 0.48, "Designed and built by", size * 0.06, false);
    centredText(cr, size, size * 0.56, "the Orrery team", size * 0.06, false);
    centredText(cr, size, size * 0.72, "Thank you for trying it!", size * 0.055, false);
    cairo_set_source_rgb(cr, kAccent[0], kAccent[1], kAccent[2]);
    centredText(cr, size, size * 0.86, "Tap to turn back", size * 0.045, false);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s OUTPUT_FOLDER\n", argv[0]);
        return 2;
    }
    const std::string folder = argv[1];
    const bool written = artwork::writePng(folder + "/Icon-WB.png", kPixels, productMark) &&
                         artwork::writePng(folder + "/Credits-WB.png", kPixels, credits);
    return written ? 0 : 1;
}
