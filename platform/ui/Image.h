// Bitmap images: premultiplied ARGB32 pixels in native byte order (the cairo
// image format), with a scale (pixels per point).
#pragma once

#include "platform/runtime/Runtime.h"
#include "platform/ui/Geometry.h"

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

typedef struct _cairo cairo_t;
typedef struct _cairo_surface cairo_surface_t;

namespace ui {

class Image : public runtime::Object {
public:
    using Ptr = std::shared_ptr<Image>;

    // Transparent pixels; null for a non-positive or absurd size.
    static Ptr make(int pixelWidth, int pixelHeight, double scale = 1.0);
    // Draws with cairo into a fresh transparent image of the given size in
    // points; the context is scaled so that one unit is one point.
    static Ptr draw(Size points, double scale, const std::function<void(cairo_t*)>& drawing);
    // A PNG file on the host file system; null when missing or not a PNG.
    static Ptr fromPngFile(const std::filesystem::path& hostPath, double scale = 1.0);
    // Decoded files may not declare more pixels than this: a few header
    // bytes can otherwise ask for gigabytes.
    static constexpr long long maxDecodedPixels = 4096LL * 4096LL;
    // JPEG bytes (opaque pixels); null for anything truncated, damaged or
    // larger than maxDecodedPixels.
    static Ptr fromJpegData(std::span<const std::uint8_t> bytes, double scale = 1.0);
    // A PNG or JPEG file on the host file system, told apart by its first
    // bytes (not its name); null when missing, unreadable, neither, or
    // larger than maxDecodedPixels.
    static Ptr fromFile(const std::filesystem::path& hostPath, double scale = 1.0);
    // A PNG or JPEG file at a device path (mapped under the device root); the
    // scale is 2 or 3 when the name before its extension ends in "@2x" or "@3x".
    static Ptr imageWithContentsOfFile(std::string_view devicePath);

    const char* className() const override { return "UIImage"; }

    int pixelWidth() const { return width_; }
    int pixelHeight() const { return height_; }
    double scale() const { return scale_; }
    Size size() const { return {width_ / scale_, height_ / scale_}; }
    // Bytes per row (cairo's stride for the width).
    int stride() const { return stride_; }
    // Row-major pixels, stride() bytes per row.
    std::uint8_t* data() { return pixels_.data(); }
    const std::uint8_t* data() const { return pixels_.data(); }
    // The pixel at (x, y) as 0xAARRGGBB (premultiplied); 0 outside.
    std::uint32_t pixel(int x, int y) const;

    // A cairo surface over this image's pixels (caller destroys it; the image
    // must outlive it).
    cairo_surface_t* makeSurface();
    // Writes a PNG on the host file system; false on failure.
    bool writePng(const std::filesystem::path& hostPath) const;

    Image(int pixelWidth, int pixelHeight, double scale, int stride);

private:
    int width_, height_;
    double scale_;
    int stride_;
    std::vector<std::uint8_t> pixels_;
};

}  // namespace ui
