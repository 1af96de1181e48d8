// Outside bytes as a picture file: JPEG through TurboJPEG, PNG through cairo,
// picked by content. Either an image of a sane size or none; never a crash.
#include "platform/ui/Image.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include <unistd.h>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (auto image = ui::Image::fromJpegData({data, size}))
        if (image->pixelWidth() <= 0 || image->pixelHeight() <= 0) std::abort();
    static const auto path = std::filesystem::temp_directory_path() / ("orrery-fuzz-image-" + std::to_string(::getpid()));
    std::ofstream(path, std::ios::binary | std::ios::trunc).write(reinterpret_cast<const char*>(data), std::streamsize(size));
    ui::Image::fromFile(path);
    return 0;
}
