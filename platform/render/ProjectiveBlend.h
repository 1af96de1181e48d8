// Blending a source plane over rows of target pixels through a projective
// mapping: bilinear filtering (transparent outside the source), an opacity,
// and the OVER operator on premultiplied ARGB32.
//
// pixman's projective path runs through its general per-pixel fetchers at
// tens of nanoseconds a pixel; a carousel of foreshortened items is almost
// all projective pixels, so this one loop does the same work directly.
#pragma once

#include "platform/render/Homography.h"

#include <cstdint>
#include <span>

namespace render {

// Pixels x0 <= x < x1 of target row y.
struct PixelRun {
    int x0, x1, y;
};

// A premultiplied ARGB32 pixel plane in memory; stride in pixels.
template <typename Pixel>
struct PixelPlane {
    Pixel* pixels;
    int width, height, stride;
};

// Each target pixel centre goes through `targetToSource` to a source point,
// sampled bilinearly between the four nearest source pixel centres, scaled by
// `alpha` (0..255) and drawn over the target pixel. Runs must lie inside the
// target.
void blendProjective(PixelPlane<const std::uint32_t> source, PixelPlane<std::uint32_t> target,
                     const Homography& targetToSource, std::span<const PixelRun> runs, std::uint8_t alpha);

}  // namespace render
