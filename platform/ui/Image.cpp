#include "platform/ui/Image.h"

#include "platform/foundation/DeviceFiles.h"

#include <cairo.h>

#include <cmath>
#include <cstring>

namespace ui {

namespace {
constexpr int kMaxPixels = 16384;  // per side; larger images are refused

double scaleFromName(std::string_view path) {
    if (path.ends_with("@3x.png")) return 3.0;
    if (path.ends_with("@2x.png")) return 2.0;
    return 1.0;
}
}  // namespace

Image::Image(int pixelWidth, int pixelHeight, double scale, int stride)
    : width_(pixelWidth), height_(pixelHeight), scale_(scale), stride_(stride),
      pixels_(std::size_t(stride) * std::size_t(pixelHeight), 0) {}

Image::Ptr Image::make(int pixelWidth, int pixelHeight, double scale) {
    if (pixelWidth <= 0 || pixelHeight <= 0 || pixelWidth > kMaxPixels || pixelHeight > kMaxPixels || !(scale > 0))
        return nullptr;
    const int stride = cairo_format_stride_for_width(CAIRO_FORMAT_ARGB32, pixelWidth);
    return std::make_shared<Image>(pixelWidth, pixelHeight, scale, stride);
}

Image::Ptr Image::draw(Size points, double scale, const std::function<void(cairo_t*)>& drawing) {
    auto image = make(int(std::ceil(points.width * scale)), int(std::ceil(points.height * scale)), scale);
    if (!image) return nullptr;
    cairo_surface_t* surface = image->makeSurface();
    cairo_t* cr = cairo_create(surface);
    cairo_scale(cr, scale, scale);
    if (drawing) drawing(cr);
    cairo_destroy(cr);
    cairo_surface_flush(surface);
    cairo_surface_destroy(surface);
    return image;
}

Image::Ptr Image::fromPngFile(const std::filesystem::path& hostPath, double scale) {
    cairo_surface_t* png = cairo_image_surface_create_from_png(hostPath.c_str());
    Image::Ptr image;
    if (cairo_surface_status(png) == CAIRO_STATUS_SUCCESS)
        image = make(cairo_image_surface_get_width(png), cairo_image_surface_get_height(png), scale);
    if (image) {
        // Painting converts whatever format the file gave into premultiplied ARGB32.
        cairo_surface_t* target = image->makeSurface();
        cairo_t* cr = cairo_create(target);
        cairo_set_source_surface(cr, png, 0, 0);
        cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
        cairo_paint(cr);
        cairo_destroy(cr);
        cairo_surface_flush(target);
        cairo_surface_destroy(target);
    }
    cairo_surface_destroy(png);
    return image;
}

Image::Ptr Image::imageWithContentsOfFile(std::string_view devicePath) {
    const auto host = foundation::hostPath(devicePath);
    if (!host) return nullptr;
    return fromPngFile(*host, scaleFromName(devicePath));
}

std::uint32_t Image::pixel(int x, int y) const {
    if (x < 0 || y < 0 || x >= width_ || y >= height_) return 0;
    std::uint32_t value;
    std::memcpy(&value, pixels_.data() + std::size_t(y) * stride_ + std::size_t(x) * 4, 4);
    return value;
}

cairo_surface_t* Image::makeSurface() {
    return cairo_image_surface_create_for_data(pixels_.data(), CAIRO_FORMAT_ARGB32, width_, height_, stride_);
}

bool Image::writePng(const std::filesystem::path& hostPath) const {
    cairo_surface_t* surface = const_cast<Image*>(this)->makeSurface();
    const bool ok = cairo_surface_write_to_png(surface, hostPath.c_str()) == CAIRO_STATUS_SUCCESS;
    cairo_surface_destroy(surface);
    return ok;
}

}  // namespace ui
