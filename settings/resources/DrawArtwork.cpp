// Draws the bundle's artwork into a folder at build time: the product icon
// at the sizes the pages show it, and the share button's heart. Each image is
// drawn at twice the size it is shown at, so it stays sharp when scaled down.
#include "settings/resources/PngArtwork.h"
#include "settings/resources/ProductIcon.h"

#include <cairo.h>

#include <cmath>
#include <cstdio>
#include <functional>
#include <memory>
#include <string>

namespace {

using artwork::kAccent;
using artwork::productIcon;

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
