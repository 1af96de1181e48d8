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

// The ways the blend can be computed; every one gives the same pixels. The
// scalar one builds everywhere, the vector one where the processor has it.
enum class BlendPath { scalar, sse2 };

#if defined(__SSE2__)
inline constexpr BlendPath kFastestBlendPath = BlendPath::sse2;
#else
inline constexpr BlendPath kFastestBlendPath = BlendPath::scalar;
#endif

// The paths this build can run, the fastest last.
std::span<const BlendPath> blendPathsBuilt();

// Each target pixel centre goes through `targetToSource` to a source point,
// sampled bilinearly between the four nearest source pixel centres, scaled by
// `alpha` (0..255) and drawn over the target pixel. Runs must lie inside the
// target. `path` must be one of blendPathsBuilt().
void blendProjective(PixelPlane<const std::uint32_t> source, PixelPlane<std::uint32_t> target,
                     const Homography& targetToSource, std::span<const PixelRun> runs, std::uint8_t alpha,
                     BlendPath path = kFastestBlendPath);

}  // namespace render
