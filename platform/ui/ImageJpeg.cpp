// JPEG decoding with TurboJPEG, straight into the image's pixels.
#include "platform/ui/Image.h"

#include <turbojpeg.h>

#include <bit>
#include <memory>

namespace ui {

namespace {

// Cairo's ARGB32 is a native-endian 32-bit word: B, G, R, A bytes on little-endian machines.
constexpr int kNativeArgb = std::endian::native == std::endian::little ? TJPF_BGRA : TJPF_ARGB;

using Decompressor = std::unique_ptr<void, decltype(&tjDestroy)>;

}  // namespace

Image::Ptr Image::fromJpegData(std::span<const std::uint8_t> bytes, double scale) {
    if (bytes.empty() || bytes.size() > 0xffffffffUL) return nullptr;
    Decompressor tj(tjInitDecompress(), &tjDestroy);
    if (!tj) return nullptr;
    auto* data = const_cast<unsigned char*>(bytes.data());
    const auto size = static_cast<unsigned long>(bytes.size());
    // A file that stops before its frame header is "read" without a size.
    int width = -1, height = -1, subsampling = 0, colorspace = 0;
    if (tjDecompressHeader3(tj.get(), data, size, &width, &height, &subsampling, &colorspace) != 0) return nullptr;
    if (width <= 0 || height <= 0 || (long long)width * height > maxDecodedPixels) return nullptr;
    Ptr image = make(width, height, scale);
    if (!image) return nullptr;
    // Without STOPONWARNING a truncated file decodes "successfully" with a grey rest.
    if (tjDecompress2(tj.get(), data, size, image->data(), width, image->stride(), height, kNativeArgb,
                      TJFLAG_STOPONWARNING) != 0)
        return nullptr;
    return image;
}

}  // namespace ui
