// Draws the hold actions' row pictures into a folder at build time, as JPEG
// files: each shows what the dock holds under that action (the enabled
// icons, badged icons, a favorite's star, badged icons before the others,
// running applications).
#include <cairo.h>
#include <turbojpeg.h>

#include <cmath>
#include <cstdio>
#include <functional>
#include <string>

namespace {

using Drawing = std::function<void(cairo_t*)>;

constexpr int kSide = 88;  // pixels; the row shows it at 44 points, sharp on a 2x screen
constexpr int kQuality = 92;

void roundedSquare(cairo_t* cr, double x, double y, double side) {
    const double r = side * 0.225;
    cairo_new_sub_path(cr);
    cairo_arc(cr, x + side - r, y + r, r, -M_PI / 2, 0);
    cairo_arc(cr, x + side - r, y + side - r, r, 0, M_PI / 2);
    cairo_arc(cr, x + r, y + side - r, r, M_PI / 2, M_PI);
    cairo_arc(cr, x + r, y + r, r, M_PI, 3 * M_PI / 2);
    cairo_close_path(cr);
}

// A small application icon at a place of the 2 x 2 grid, with a badge when asked.
void icon(cairo_t* cr, int column, int row, double red, double green, double blue, bool badged) {
    const double side = 30, x = 12 + column * 34, y = 12 + row * 34;
    roundedSquare(cr, x, y, side);
    cairo_set_source_rgb(cr, red, green, blue);
    cairo_fill(cr);
    if (!badged) return;
    cairo_arc(cr, x + side - 2, y + 2, 8, 0, 2 * M_PI);
    cairo_set_source_rgb(cr, 1.0, 0.23, 0.19);
    cairo_fill_preserve(cr);
    cairo_set_source_rgb(cr, 1, 1, 1);
    cairo_set_line_width(cr, 2);
    cairo_stroke(cr);
}

// Four icons; the first `badged` carry a badge, and the others are grey when `onlyBadged`.
void grid(cairo_t* cr, int badged, bool onlyBadged) {
    const double colours[4][3] = {{0.20, 0.60, 0.95}, {0.30, 0.80, 0.40}, {1.0, 0.60, 0.20}, {0.60, 0.40, 0.90}};
    for (int i = 0; i < 4; ++i) {
        const bool grey = onlyBadged && i >= badged;
        const double* c = colours[i];
        icon(cr, i % 2, i / 2, grey ? 0.82 : c[0], grey ? 0.82 : c[1], grey ? 0.84 : c[2], i < badged);
    }
}

void star(cairo_t* cr) {
    const double c = kSide / 2.0, outer = 34, inner = 14;
    for (int i = 0; i < 10; ++i) {
        const double a = -M_PI / 2 + i * M_PI / 5, r = i % 2 ? inner : outer;
        cairo_line_to(cr, c + r * std::cos(a), c + 3 + r * std::sin(a));
    }
    cairo_close_path(cr);
    cairo_set_source_rgb(cr, 1.0, 0.80, 0.15);
    cairo_fill(cr);
}

void running(cairo_t* cr) {
    cairo_arc(cr, kSide / 2.0, kSide / 2.0, 32, 0, 2 * M_PI);
    cairo_set_source_rgb(cr, 0.30, 0.80, 0.40);
    cairo_fill(cr);
    cairo_move_to(cr, 35, 26);
    cairo_line_to(cr, 62, 44);
    cairo_line_to(cr, 35, 62);
    cairo_close_path(cr);
    cairo_set_source_rgb(cr, 1, 1, 1);
    cairo_fill(cr);
}

bool writeJpeg(const std::string& path, const Drawing& draw) {
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_RGB24, kSide, kSide);
    cairo_t* cr = cairo_create(surface);
    cairo_set_source_rgb(cr, 1, 1, 1);
    cairo_paint(cr);
    draw(cr);
    cairo_destroy(cr);
    cairo_surface_flush(surface);
    tjhandle encoder = tjInitCompress();
    unsigned char* jpeg = nullptr;
    unsigned long size = 0;
    // Cairo's RGB24 is one 32-bit word per pixel, blue in the lowest byte.
    const bool encoded = encoder && tjCompress2(encoder, cairo_image_surface_get_data(surface), kSide,
                                                cairo_image_surface_get_stride(surface), kSide, TJPF_BGRX, &jpeg, &size,
                                                TJSAMP_444, kQuality, 0) == 0;
    bool written = false;
    if (encoded) {
        if (std::FILE* out = std::fopen(path.c_str(), "wb")) {
            written = std::fwrite(jpeg, 1, size, out) == size;
            written = std::fclose(out) == 0 && written;
        }
    }
    tjFree(jpeg);
    if (encoder) tjDestroy(encoder);
    cairo_surface_destroy(surface);
    return written;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s FOLDER\n", argv[0]);
        return 2;
    }
    const std::string folder = argv[1];
    const struct {
        const char* name;
        Drawing draw;
    } pictures[] = {
        {"Default.jpg", [](cairo_t* cr) { grid(cr, 0, false); }},
        {"Badged.jpg", [](cairo_t* cr) { grid(cr, 2, true); }},
        {"Favorited.jpg", star},
        {"BadgedDefault.jpg", [](cairo_t* cr) { grid(cr, 2, false); }},
        {"Running.jpg", running},
    };
    for (const auto& picture : pictures) {
        if (!writeJpeg(folder + "/" + picture.name, picture.draw)) {
            std::fprintf(stderr, "%s: cannot write %s/%s\n", argv[0], folder.c_str(), picture.name);
            return 1;
        }
    }
    return 0;
}
