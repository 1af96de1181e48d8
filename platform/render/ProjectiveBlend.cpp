#include "platform/render/ProjectiveBlend.h"

#include <algorithm>
#include <array>
#include <cstddef>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace render {

namespace {

using Source = PixelPlane<const std::uint32_t>;

// A sample's position between pixel centres is kept to this many bits, so a
// channel times a vertical and a horizontal weight still fits in 32 bits and
// a channel times one weight in 16.
constexpr int kFractionBits = 7;
constexpr int kFractionSteps = 1 << kFractionBits;

std::uint32_t pixelAt(const Source& s, int x, int y) {
    bool inside = unsigned(x) < unsigned(s.width) && unsigned(y) < unsigned(s.height);
    return inside ? s.pixels[std::ptrdiff_t(y) * s.stride + x] : 0;
}

bool hasAllFourNeighbours(const Source& s, int x, int y) {
    return x >= 0 && y >= 0 && x + 1 < s.width && y + 1 < s.height;
}

// Each channel times a/255, rounded.
std::uint32_t scaled(std::uint32_t p, std::uint32_t a) {
    std::uint32_t rb = (p & 0x00ff00ffu) * a + 0x00800080u;
    rb = ((rb + ((rb >> 8) & 0x00ff00ffu)) >> 8) & 0x00ff00ffu;
    std::uint32_t ag = ((p >> 8) & 0x00ff00ffu) * a + 0x00800080u;
    ag = (ag + ((ag >> 8) & 0x00ff00ffu)) & 0xff00ff00u;
    return rb | ag;
}

// One channel at a time, in the same integer steps as the vector path, so
// both round alike.
struct ScalarPath {
    // The four source pixels around a sample point whose top-left one is (x, y).
    using Neighbours = std::array<std::uint32_t, 4>;  // upper left, upper right, lower left, lower right

    static Neighbours neighboursOf(const Source& s, int x, int y) {
        if (hasAllFourNeighbours(s, x, y)) {
            const std::uint32_t* p = s.pixels + std::ptrdiff_t(y) * s.stride + x;
            return {p[0], p[1], p[s.stride], p[s.stride + 1]};
        }
        return {pixelAt(s, x, y), pixelAt(s, x + 1, y), pixelAt(s, x, y + 1), pixelAt(s, x + 1, y + 1)};
    }

    static std::uint32_t bilinear(const Neighbours& n, int fx, int fy) {
        std::uint32_t result = 0;
        for (int shift = 0; shift < 32; shift += 8) {
            auto at = [&](int i) { return int((n[i] >> shift) & 0xff); };
            int left = at(0) * (kFractionSteps - fy) + at(2) * fy;
            int right = at(1) * (kFractionSteps - fy) + at(3) * fy;
            result |= std::uint32_t((left * (kFractionSteps - fx) + right * fx) >> (2 * kFractionBits)) << shift;
        }
        return result;
    }

    static std::uint32_t saturatingAdd(std::uint32_t a, std::uint32_t b) {
        std::uint32_t result = 0;
        for (int shift = 0; shift < 32; shift += 8)
            result |= std::min((a >> shift & 0xff) + (b >> shift & 0xff), 0xffu) << shift;
        return result;
    }
};

#if defined(__SSE2__)
struct Sse2Path {
    // The two source pixels of the upper row, and the two of the lower one, in
    // the low 64 bits.
    struct Neighbours {
        __m128i upper, lower;
    };

    static Neighbours neighboursOf(const Source& s, int x, int y) {
        if (hasAllFourNeighbours(s, x, y)) {
            const std::uint32_t* p = s.pixels + std::ptrdiff_t(y) * s.stride + x;
            return {_mm_loadl_epi64(reinterpret_cast<const __m128i*>(p)),
                    _mm_loadl_epi64(reinterpret_cast<const __m128i*>(p + s.stride))};
        }
        return {_mm_setr_epi32(int(pixelAt(s, x, y)), int(pixelAt(s, x + 1, y)), 0, 0),
                _mm_setr_epi32(int(pixelAt(s, x, y + 1)), int(pixelAt(s, x + 1, y + 1)), 0, 0)};
    }

    static std::uint32_t bilinear(const Neighbours& n, int fx, int fy) {
        const __m128i zero = _mm_setzero_si128();
        // Each channel of the left and right pixels blended between the rows...
        __m128i column = _mm_add_epi16(
            _mm_mullo_epi16(_mm_unpacklo_epi8(n.upper, zero), _mm_set1_epi16(short(kFractionSteps - fy))),
            _mm_mullo_epi16(_mm_unpacklo_epi8(n.lower, zero), _mm_set1_epi16(short(fy))));
        // ...then the left and right value of each channel side by side, blended across.
        __m128i sides = _mm_unpacklo_epi16(column, _mm_srli_si128(column, 8));
        __m128i sum =
            _mm_madd_epi16(sides, _mm_set1_epi32(int(std::uint32_t(fx) << 16 | std::uint32_t(kFractionSteps - fx))));
        __m128i channels = _mm_srli_epi32(sum, 2 * kFractionBits);
        channels = _mm_packs_epi32(channels, channels);
        return std::uint32_t(_mm_cvtsi128_si32(_mm_packus_epi16(channels, channels)));
    }

    static std::uint32_t saturatingAdd(std::uint32_t a, std::uint32_t b) {
        return std::uint32_t(_mm_cvtsi128_si32(_mm_adds_epu8(_mm_cvtsi32_si128(int(a)), _mm_cvtsi32_si128(int(b)))));
    }
};
#endif

template <typename Path>
std::uint32_t over(std::uint32_t source, std::uint32_t target) {
    std::uint32_t alpha = source >> 24;
    if (alpha == 255) return source;
    // Channel by channel, capped at 255.
    return Path::saturatingAdd(source, scaled(target, 255 - alpha));
}

template <typename Path>
void blendRun(const Source& source, std::uint32_t* row, const PixelRun& run, const Homography& t, std::uint32_t alpha) {
    const double cx = run.x0 + 0.5, cy = run.y + 0.5;
    double X = cx * t.m[0][0] + cy * t.m[1][0] + t.m[2][0];
    double Y = cx * t.m[0][1] + cy * t.m[1][1] + t.m[2][1];
    double W = cx * t.m[0][2] + cy * t.m[1][2] + t.m[2][2];
    const double width = source.width, height = source.height;
    for (int x = run.x0; x < run.x1; ++x, X += t.m[0][0], Y += t.m[0][1], W += t.m[0][2]) {
        if (!(W > 0)) continue;
        // Relative to pixel centres; beyond one pixel outside, all four neighbours are transparent.
        const double toPlane = 1 / W, u = X * toPlane - 0.5, v = Y * toPlane - 0.5;
        if (!(u > -1 && v > -1 && u < width && v < height)) continue;
        // Both are above -1, so truncating after the shift is the floor.
        const int su = int((u + 1) * kFractionSteps), sv = int((v + 1) * kFractionSteps);
        std::uint32_t sample =
            Path::bilinear(Path::neighboursOf(source, (su >> kFractionBits) - 1, (sv >> kFractionBits) - 1),
                           su & (kFractionSteps - 1), sv & (kFractionSteps - 1));
        if (alpha != 255) sample = scaled(sample, alpha);
        if (sample != 0) row[x] = over<Path>(sample, row[x]);
    }
}

template <typename Path>
void blendRuns(const Source& source, PixelPlane<std::uint32_t> target, const Homography& targetToSource,
               std::span<const PixelRun> runs, std::uint8_t alpha) {
    for (const PixelRun& run : runs)
        blendRun<Path>(source, target.pixels + std::ptrdiff_t(run.y) * target.stride, run, targetToSource, alpha);
}

}  // namespace

std::span<const BlendPath> blendPathsBuilt() {
#if defined(__SSE2__)
    static constexpr BlendPath built[] = {BlendPath::scalar, BlendPath::sse2};
#else
    static constexpr BlendPath built[] = {BlendPath::scalar};
#endif
    return built;
}

void blendProjective(PixelPlane<const std::uint32_t> source, PixelPlane<std::uint32_t> target,
                     const Homography& targetToSource, std::span<const PixelRun> runs, std::uint8_t alpha,
                     [[maybe_unused]] BlendPath path) {
    if (alpha == 0) return;
#if defined(__SSE2__)
    if (path == BlendPath::sse2) return blendRuns<Sse2Path>(source, target, targetToSource, runs, alpha);
#endif
    blendRuns<ScalarPath>(source, target, targetToSource, runs, alpha);
}

}  // namespace render
