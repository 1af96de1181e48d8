// Draws the application icon for the desktop's icon theme at build time: the
// product icon of the settings pages, as PNGs at the usual sizes and as SVG,
// laid out as the hicolor theme folders (SIZExSIZE/apps/, scalable/apps/).
#include "settings/resources/PngArtwork.h"
#include "settings/resources/ProductIcon.h"

#include <cairo-svg.h>
#include <cairo.h>

#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>

namespace {

constexpr int kSizes[] = {16, 22, 24, 32, 48, 64, 128, 256, 512};
constexpr int kSvgSize = 128;

// The icon with a margin of 1/16 on each side, as desktop icons have.
void applicationIcon(cairo_t* cr, double size) {
    const double margin = size / 16;
    cairo_translate(cr, margin, margin);
    artwork::productIcon(cr, size - 2 * margin);
}

bool writeSvg(const std::string& file) {
    std::unique_ptr<cairo_surface_t, decltype(&cairo_surface_destroy)> surface(
        cairo_svg_surface_create(file.c_str(), kSvgSize, kSvgSize), cairo_surface_destroy);
    {
        std::unique_ptr<cairo_t, decltype(&cairo_destroy)> cr(cairo_create(surface.get()), cairo_destroy);
        applicationIcon(cr.get(), kSvgSize);
    }
    cairo_surface_finish(surface.get());
    if (cairo_surface_status(surface.get()) == CAIRO_STATUS_SUCCESS) return true;
    std::fprintf(stderr, "cannot write %s\n", file.c_str());
    return false;
}

bool makeFolder(const std::filesystem::path& folder) {
    std::error_code error;
    std::filesystem::create_directories(folder, error);
    if (!error) return true;
    std::fprintf(stderr, "cannot make %s: %s\n", folder.c_str(), error.message().c_str());
    return false;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: %s THEME_FOLDER ICON_NAME\n", argv[0]);
        return 2;
    }
    const std::filesystem::path theme = argv[1];
    const std::string name = argv[2];
    for (int size : kSizes) {
        const auto folder = theme / (std::to_string(size) + "x" + std::to_string(size)) / "apps";
        if (!makeFolder(folder) || !artwork::writePng(folder / (name + ".png"), size, applicationIcon)) return 1;
    }
    const auto scalable = theme / "scalable" / "apps";
    return makeFolder(scalable) && writeSvg(scalable / (name + ".svg")) ? 0 : 1;
}
