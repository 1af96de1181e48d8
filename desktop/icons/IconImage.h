// Icon files into pixels: a PNG (cairo) or SVG (librsvg) drawn into a square
// image, aspect kept and centred.
#pragma once

#include "platform/ui/Image.h"

#include <cstddef>
#include <filesystem>

namespace desktop {

// Icon files larger than this are refused unread.
constexpr std::size_t kMaxIconFileBytes = 2 * 1024 * 1024;

// An image of exactly pixelSize x pixelSize pixels at `scale`, or null when
// the file is not a regular file, too large, truncated, malformed, or neither
// PNG nor SVG.
ui::Image::Ptr loadIconImage(const std::filesystem::path& file, int pixelSize, double scale = 1.0);

}  // namespace desktop
