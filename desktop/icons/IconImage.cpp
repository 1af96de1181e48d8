#include "desktop/icons/IconImage.h"

#include <cairo.h>
#include <librsvg/rsvg.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <optional>
#include <vector>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace desktop {

namespace {

using Bytes = std::vector<std::uint8_t>;

constexpr std::uint8_t kPngSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};

// The whole file, or nothing when it is not a regular file or is too large.
// Opened without blocking so that a FIFO or a device is refused, not waited on.
std::optional<Bytes> readIconFile(const std::filesystem::path& file) {
    int fd = open(file.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (fd < 0) return std::nullopt;
    struct stat st {};
    std::optional<Bytes> bytes;
    if (fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && std::size_t(st.st_size) <= kMaxIconFileBytes) {
        Bytes data(kMaxIconFileBytes + 1);
        std::size_t got = 0;
        ssize_t n;
        while (got < data.size() && (n = read(fd, data.data() + got, data.size() - got)) > 0) got += std::size_t(n);
        // The file may have grown since fstat: the cap holds for what is read.
        if (got <= kMaxIconFileBytes) {
            data.resize(got);
            bytes = std::move(data);
        }
    }
    close(fd);
    return bytes;
}

std::uint32_t bigEndian32(const std::uint8_t* p) {
    return std::uint32_t(p[0]) << 24 | std::uint32_t(p[1]) << 16 | std::uint32_t(p[2]) << 8 | p[3];
}

bool isPng(const Bytes& data) {
    return data.size() >= sizeof kPngSignature && std::memcmp(data.data(), kPngSignature, sizeof kPngSignature) == 0;
}

// The PNG's declared pixels, read from its header before anything is decoded:
// a small file can declare a huge image.
bool pngSizeIsSane(const Bytes& data) {
    if (data.size() < 24 || std::memcmp(data.data() + 12, "IHDR", 4) != 0) return false;
    long long width = bigEndian32(data.data() + 16), height = bigEndian32(data.data() + 20);
    return width > 0 && height > 0 && width * height <= ui::Image::maxDecodedPixels;
}

struct ByteReader {
    const Bytes& data;
    std::size_t offset = 0;

    static cairo_status_t read(void* closure, unsigned char* out, unsigned int length) {
        auto* self = static_cast<ByteReader*>(closure);
        if (self->data.size() - self->offset < length) return CAIRO_STATUS_READ_ERROR;
        std::memcpy(out, self->data.data() + self->offset, length);
        self->offset += length;
        return CAIRO_STATUS_SUCCESS;
    }
};

// Draws into a fresh square image; `draw` gets a context whose units are pixels.
template <typename Draw>
ui::Image::Ptr drawSquare(int pixelSize, double scale, Draw draw) {
    auto image = ui::Image::make(pixelSize, pixelSize, scale);
    if (!image) return nullptr;
    cairo_surface_t* surface = image->makeSurface();
    cairo_t* cr = cairo_create(surface);
    bool drawn = draw(cr);
    cairo_destroy(cr);
    cairo_surface_destroy(surface);
    return drawn ? image : nullptr;
}

ui::Image::Ptr pngIcon(const Bytes& data, int pixelSize, double scale) {
    if (!pngSizeIsSane(data)) return nullptr;
    ByteReader reader{data};
    cairo_surface_t* png = cairo_image_surface_create_from_png_stream(&ByteReader::read, &reader);
    ui::Image::Ptr image;
    if (cairo_surface_status(png) == CAIRO_STATUS_SUCCESS) {
        double width = cairo_image_surface_get_width(png), height = cairo_image_surface_get_height(png);
        double factor = pixelSize / std::max(width, height);
        image = drawSquare(pixelSize, scale, [&](cairo_t* cr) {
            cairo_translate(cr, (pixelSize - width * factor) / 2, (pixelSize - height * factor) / 2);
            cairo_scale(cr, factor, factor);
            cairo_set_source_surface(cr, png, 0, 0);
            cairo_pattern_set_filter(cairo_get_source(cr), CAIRO_FILTER_GOOD);
            cairo_paint(cr);
            return true;
        });
    }
    cairo_surface_destroy(png);
    return image;
}

bool isGzip(const Bytes& data) { return data.size() >= 2 && data[0] == 0x1f && data[1] == 0x8b; }

ui::Image::Ptr svgIcon(const Bytes& data, int pixelSize, double scale) {
    // Compressed SVG could unpack far beyond the file cap.
    if (isGzip(data)) return nullptr;
    // From memory, without a base file: the document cannot pull in other files.
    RsvgHandle* handle = rsvg_handle_new_from_data(data.data(), data.size(), nullptr);
    if (!handle) return nullptr;
    auto image = drawSquare(pixelSize, scale, [&](cairo_t* cr) {
        // The square viewport is ours; the document's declared size only sets
        // its aspect, which librsvg keeps, centred.
        RsvgRectangle viewport{0, 0, double(pixelSize), double(pixelSize)};
        GError* error = nullptr;
        bool rendered = rsvg_handle_render_document(handle, cr, &viewport, &error);
        if (error) g_error_free(error);
        return rendered && cairo_status(cr) == CAIRO_STATUS_SUCCESS;
    });
    g_object_unref(handle);
    return image;
}

}  // namespace

ui::Image::Ptr loadIconImage(const std::filesystem::path& file, int pixelSize, double scale) {
    if (pixelSize <= 0) return nullptr;
    auto data = readIconFile(file);
    if (!data || data->empty()) return nullptr;
    return isPng(*data) ? pngIcon(*data, pixelSize, scale) : svgIcon(*data, pixelSize, scale);
}

}  // namespace desktop
