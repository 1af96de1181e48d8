/*
 * Makes, decodes, paints and saves bitmaps whose pixels sit in one byte buffer that cairo surfaces
 * borrow. A device path is mapped to a host path, its name gives the scale, and the file's first
 * bytes pick the JPEG or PNG decoder. PNG data is decoded by cairo and painted into an image from
 * Image::make, which draw uses too, so both share its limits on size and scale. Loading failures
 * come back as null.
 */
#include "platform/ui/Image.h"

#include "platform/foundation/DeviceFiles.h"

#include <cairo.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <fstream>
#include <optional>

namespace ui {

namespace {
constexpr int kMaxPixels = 16384;  // per side; larger images are refused

// Files bigger than this are not pictures a page shows.
constexpr std::uintmax_t kMaxFileBytes = 64 * 1024 * 1024;

double scaleFromName(std::string_view path) {
    const auto slash = path.rfind('/');
    const auto dot = path.rfind('.');
    std::string_view stem = dot != std::string_view::npos && (slash == std::string_view::npos || dot > slash)
                                ? path.substr(0, dot)
                                : path;
    if (stem.ends_with("@3x")) return 3.0;
    if (stem.ends_with("@2x")) return 2.0;
    return 1.0;
}

constexpr std::array<std::uint8_t, 8> kPngSignature{0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
constexpr std::array<std::uint8_t, 3> kJpegSignature{0xff, 0xd8, 0xff};

template <std::size_t N> bool startsWith(const std::vector<std::uint8_t>& bytes, const std::array<std::uint8_t, N>& magic) {
    return bytes.size() >= N && std::equal(magic.begin(), magic.end(), bytes.begin());
}

std::optional<std::vector<std::uint8_t>> readSmallFile(const std::filesystem::path& hostPath) {
    std::error_code ec;
    const auto size = std::filesystem::file_size(hostPath, ec);
    if (ec || size > kMaxFileBytes) return std::nullopt;
    std::ifstream in(hostPath, std::ios::binary);
    if (!in) return std::nullopt;
    std::vector<std::uint8_t> bytes(static_cast<std::size_t>(size));
    // A file that shrank after its size was taken gives a short read, which puts the stream in a
    // failed state and refuses the file. An empty file reads as an empty vector and is turned away
    // later by the signature tests.
    if (!in.read(reinterpret_cast<char*>(bytes.data()), std::streamsize(bytes.size()))) return std::nullopt;
    return bytes;
}

// Painting converts whatever format the PNG gave into premultiplied ARGB32.
// Takes the surface (destroys it).
Image::Ptr imageFromPngSurface(cairo_surface_t* png, double scale) {
    Image::Ptr image;
    // Cairo reports a failed load through the status of a non-null surface, so the status is
    // tested before the size is read, and the surface is destroyed below in either case.
    if (cairo_surface_status(png) == CAIRO_STATUS_SUCCESS)
        image = Image::make(cairo_image_surface_get_width(png), cairo_image_surface_get_height(png), scale);
    if (image) {
        cairo_surface_t* target = image->makeSurface();
        cairo_t* cr = cairo_create(target);
        cairo_set_source_surface(cr, png, 0, 0);
        cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
        cairo_paint(cr);
        cairo_destroy(cr);
        // Flushing makes cairo finish pending drawing, so the image's own bytes are complete
        // before the borrowed surface goes away.
        cairo_surface_flush(target);
        cairo_surface_destroy(target);
    }
    cairo_surface_destroy(png);
    return image;
}

struct ByteReader {
    std::span<const std::uint8_t> rest;
};

cairo_status_t readBytes(void* closure, unsigned char* out, unsigned int length) {
    auto& reader = *static_cast<ByteReader*>(closure);
    // A request past the end means truncated data; it fails without moving the reader.
    if (length > reader.rest.size()) return CAIRO_STATUS_READ_ERROR;
    std::memcpy(out, reader.rest.data(), length);
    reader.rest = reader.rest.subspan(length);
    return CAIRO_STATUS_SUCCESS;
}

// The size in the header chunk, which a valid file has right after its signature.
bool pngDeclaresSaneSize(std::span<const std::uint8_t> bytes) {
    // Eight signature bytes and a four-byte chunk length come before the chunk type at 12. The
    // width follows at 16 and the height at 20, both big-endian, so 24 bytes are enough.
    if (bytes.size() < 24 || !std::equal(bytes.begin() + 12, bytes.begin() + 16, "IHDR")) return false;
    const auto word = [&](std::size_t at) {
        return std::uint32_t(bytes[at]) << 24 | std::uint32_t(bytes[at + 1]) << 16 | std::uint32_t(bytes[at + 2]) << 8 |
               std::uint32_t(bytes[at + 3]);
    };
    const std::uint64_t width = word(16), height = word(20);
    // Two 32-bit values multiplied in 64 bits cannot overflow. 16384 by 1024 is exactly 16777216
    // pixels and passes; one more row is refused.
    return width > 0 && height > 0 && width * height <= std::uint64_t(Image::maxDecodedPixels);
}

// Cairo decodes the whole picture before anyone sees its size: refused first when too large.
Image::Ptr fromPngData(std::span<const std::uint8_t> bytes, double scale) {
    if (!pngDeclaresSaneSize(bytes)) return nullptr;
    ByteReader reader{bytes};
    return imageFromPngSurface(cairo_image_surface_create_from_png_stream(&readBytes, &reader), scale);
}
}  // namespace

Image::Image(int pixelWidth, int pixelHeight, double scale, int stride)
    : width_(pixelWidth), height_(pixelHeight), scale_(scale), stride_(stride),
      pixels_(std::size_t(stride) * std::size_t(pixelHeight), 0) {}

Image::Ptr Image::make(int pixelWidth, int pixelHeight, double scale) {
    // The form !(scale > 0) refuses NaN along with zero and negative scales.
    if (pixelWidth <= 0 || pixelHeight <= 0 || pixelWidth > kMaxPixels || pixelHeight > kMaxPixels || !(scale > 0))
        return nullptr;
    const int stride = cairo_format_stride_for_width(CAIRO_FORMAT_ARGB32, pixelWidth);
    return std::make_shared<Image>(pixelWidth, pixelHeight, scale, stride);
}

Image::Ptr Image::draw(Size points, double scale, const std::function<void(cairo_t*)>& drawing) {
    // Sizes round up so that a partly covered pixel still has room: 10.3 points at scale 2 is
    // 20.6, hence 21 pixels.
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
    return imageFromPngSurface(cairo_image_surface_create_from_png(hostPath.c_str()), scale);
}

Image::Ptr Image::fromFile(const std::filesystem::path& hostPath, double scale) {
    const auto bytes = readSmallFile(hostPath);
    if (!bytes) return nullptr;
    if (startsWith(*bytes, kJpegSignature)) return fromJpegData(*bytes, scale);
    if (startsWith(*bytes, kPngSignature)) return fromPngData(*bytes, scale);
    return nullptr;
}

Image::Ptr Image::imageWithContentsOfFile(std::string_view devicePath) {
    const auto host = foundation::hostPath(devicePath);
    if (!host) return nullptr;
    return fromFile(*host, scaleFromName(devicePath));
}

std::uint32_t Image::pixel(int x, int y) const {
    if (x < 0 || y < 0 || x >= width_ || y >= height_) return 0;
    std::uint32_t value;
    // Copying four bytes avoids reading the byte buffer through a pointer of another type. The
    // native-endian word already has alpha in its top byte.
    std::memcpy(&value, pixels_.data() + std::size_t(y) * stride_ + std::size_t(x) * 4, 4);
    return value;
}

cairo_surface_t* Image::makeSurface() {
    return cairo_image_surface_create_for_data(pixels_.data(), CAIRO_FORMAT_ARGB32, width_, height_, stride_);
}

bool Image::writePng(const std::filesystem::path& hostPath) const {
    // makeSurface needs a mutable image, but writing the PNG just reads the pixels.
    cairo_surface_t* surface = const_cast<Image*>(this)->makeSurface();
    const bool ok = cairo_surface_write_to_png(surface, hostPath.c_str()) == CAIRO_STATUS_SUCCESS;
    cairo_surface_destroy(surface);
    return ok;
}

}  // namespace ui
