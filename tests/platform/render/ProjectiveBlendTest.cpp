// The projective blend against a plain floating-point account of the same
// sampling: bilinear between pixel centres, transparent outside the source,
// scaled by the opacity, drawn OVER the target; every path the build has
// (scalar everywhere, vector where the processor has it) is held to it, and
// to giving the same pixels as every other path.
#include "platform/render/ProjectiveBlend.h"
#include "platform/ui/Transform3D.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <random>
#include <string>
#include <tuple>
#include <vector>

namespace {

using render::BlendPath;
using render::Homography;
using render::PixelRun;

std::string nameOf(BlendPath path) { return path == BlendPath::sse2 ? "sse2" : "scalar"; }

// The target is larger than the source, so the shifted case shows all four source edges with
// untouched pixels beyond them.
constexpr int kSource = 24, kTarget = 40;

// Byte 0 is blue and byte 3 alpha, the order used by all the per-channel arrays here.
std::uint32_t channel(std::uint32_t p, int i) { return (p >> (8 * i)) & 0xff; }

// Random premultiplied pixels, with fully transparent and fully opaque ones
// among them so that hard edges are sampled too.
std::vector<std::uint32_t> premultipliedNoise(int count, unsigned seed) {
    // The generator's sequence is fixed by the standard, so a seed gives the same pixels
    // everywhere and a failure can be repeated.
    std::mt19937 random(seed);
    std::vector<std::uint32_t> pixels(count);
    for (auto& p : pixels) {
        // About a quarter of the pixels are fully transparent, a quarter fully opaque, and the
        // rest get a random alpha.
        int kind = int(random() % 4);
        std::uint32_t a = kind == 0 ? 0 : kind == 1 ? 255 : random() % 256;
        // No colour may exceed its alpha in premultiplied form, hence the modulus a + 1 and the
        // plain zeros when alpha is 0.
        std::uint32_t r = a ? random() % (a + 1) : 0, g = a ? random() % (a + 1) : 0, b = a ? random() % (a + 1) : 0;
        p = a << 24 | r << 16 | g << 8 | b;
    }
    return pixels;
}

// Whole values of u and v are pixel centres here. At u = -0.25 the left neighbour is column -1,
// which counts as transparent, and column 0 contributes 75 percent, so the source fades out across
// its border.
std::array<double, 4> sampleReference(const std::vector<std::uint32_t>& source, double u, double v) {
    auto at = [&](int x, int y, int c) {
        bool inside = x >= 0 && y >= 0 && x < kSource && y < kSource;
        return inside ? double(channel(source[y * kSource + x], c)) : 0.0;
    };
    // Rounding down matters for negative coordinates: truncation would put -0.25 in column 0 and
    // make the fraction negative.
    const double x0 = std::floor(u), y0 = std::floor(v), fx = u - x0, fy = v - y0;
    std::array<double, 4> out{};
    for (int c = 0; c < 4; ++c)
        out[c] = (1 - fx) * (1 - fy) * at(int(x0), int(y0), c) + fx * (1 - fy) * at(int(x0) + 1, int(y0), c) +
                 (1 - fx) * fy * at(int(x0), int(y0) + 1, c) + fx * fy * at(int(x0) + 1, int(y0) + 1, c);
    return out;
}

// What the target pixel (x, y) should become, channel by channel (blue first).
std::array<double, 4> blendReference(const std::vector<std::uint32_t>& source, std::uint32_t target,
                                     const Homography& targetToSource, int x, int y, double opacity) {
    std::array<double, 4> out;
    // Starting from the target's own value makes both early returns below mean that the pixel is
    // unchanged.
    for (int c = 0; c < 4; ++c) out[c] = channel(target, c);
    const Homography& t = targetToSource;
    // Points are row vectors, so the third column of the matrix yields the weight. The pixel is
    // taken at its centre, half a pixel in from its corner.
    const double cx = x + 0.5, cy = y + 0.5, w = cx * t.m[0][2] + cy * t.m[1][2] + t.m[2][2];
    // Written as a negation so that a weight that is not a number is rejected as well.
    if (!(w > 0)) return out;
    // The final half pixel moves from coordinates measured at pixel edges to ones measured at
    // centres, as sampleReference expects.
    const double u = (cx * t.m[0][0] + cy * t.m[1][0] + t.m[2][0]) / w - 0.5;
    const double v = (cx * t.m[0][1] + cy * t.m[1][1] + t.m[2][1]) / w - 0.5;
    // At -1 or below, and from kSource on, all four neighbours contribute nothing, so skipping the
    // blend loses nothing.
    if (!(u > -1 && v > -1 && u < kSource && v < kSource)) return out;
    auto s = sampleReference(source, u, v);
    const double sourceAlpha = s[3] * opacity / 255;
    // The source is premultiplied, so its colour is only scaled by the opacity. An opaque 100 over
    // 200 at half opacity gives 50 + 200 * 0.5 = 150.
    for (int c = 0; c < 4; ++c) out[c] = s[c] * opacity + out[c] * (1 - sourceAlpha);
    return out;
}

struct BlendCase {
    const char* name;
    ui::Transform3D sourceToTarget;
    double opacity;
};

// The turn is about the source's top left corner. The shift is concatenated after the perspective,
// so it moves the projected picture by whole or fractional pixels without changing its shape.
ui::Transform3D turned(double angle, double perspective, double x, double y) {
    ui::Transform3D t;
    t.m34 = -1 / perspective;
    t = ui::Transform3DRotate(t, angle, 0.3, 1, 0);
    return ui::Transform3DConcat(t, ui::Transform3DMakeTranslation(x, y, 0));
}

class ProjectiveBlend : public ::testing::TestWithParam<std::tuple<BlendCase, BlendPath>> {};

// Every target pixel of every row, so the source's edges and what lies
// beyond them are sampled as well.
TEST_P(ProjectiveBlend, MatchesTheFloatingPointAccountOfTheSameSampling) {
    const auto& [c, path] = GetParam();
    const auto source = premultipliedNoise(kSource * kSource, 1);
    const auto before = premultipliedNoise(kTarget * kTarget, 2);
    auto target = before;
    const auto toSource = *Homography::fromTransform(c.sourceToTarget).inverse();
    std::vector<PixelRun> runs;
    for (int y = 0; y < kTarget; ++y) runs.push_back({0, kTarget, y});
    render::blendProjective({source.data(), kSource, kSource, kSource}, {target.data(), kTarget, kTarget, kTarget},
                            toSource, runs, std::uint8_t(std::lround(c.opacity * 255)), path);
    int worst = 0;
    for (int y = 0; y < kTarget; ++y)
        for (int x = 0; x < kTarget; ++x) {
            auto expected = blendReference(source, before[y * kTarget + x], toSource, x, y, c.opacity);
            for (int ch = 0; ch < 4; ++ch) {
                int difference = std::abs(int(channel(target[y * kTarget + x], ch)) - int(std::lround(expected[ch])));
                worst = std::max(worst, difference);
                ASSERT_LE(difference, 3) << "pixel " << x << "," << y << " channel " << ch;
            }
        }
    EXPECT_GT(worst, 0) << "the case samples nothing between pixel centres";
}

INSTANTIATE_TEST_SUITE_P(
    render, ProjectiveBlend,
    ::testing::Combine(
        ::testing::Values(BlendCase{"shifted_by_a_fraction", ui::Transform3DMakeTranslation(7.3, 5.6, 0), 1.0},
                          BlendCase{"enlarged", ui::Transform3DMakeScale(1.7, 1.4, 1), 1.0},
                          BlendCase{"turned_in_perspective", turned(0.8, 60, 6, 4), 1.0},
                          BlendCase{"turned_half_transparent", turned(-0.9, 45, 10, 2), 0.5},
                          BlendCase{"turned_faint", turned(1.1, 80, 4, 8), 0.2}),
        ::testing::ValuesIn(render::blendPathsBuilt().begin(), render::blendPathsBuilt().end())),
    [](const auto& info) { return std::string(std::get<0>(info.param).name) + "_" + nameOf(std::get<1>(info.param)); });

// Within the reference's tolerance is not enough: a frame must not change
// by a rounding step with the processor it is drawn on.
TEST(render_ProjectiveBlendPaths, EveryPathGivesTheScalarPathsPixelsExactly) {
    if (render::blendPathsBuilt().size() < 2) GTEST_SKIP() << "this build has the scalar path only";
    std::mt19937 random(7);
    std::uniform_real_distribution<double> angle(-1.4, 1.4), offset(-4, 16), opacity(0, 1);
    const auto source = premultipliedNoise(kSource * kSource, 4);
    const auto before = premultipliedNoise(kTarget * kTarget, 5);
    std::vector<PixelRun> runs;
    for (int y = 0; y < kTarget; ++y) runs.push_back({0, kTarget, y});
    for (int trial = 0; trial < 200; ++trial) {
        const auto toSource =
            *Homography::fromTransform(turned(angle(random), 30 + trial, offset(random), offset(random))).inverse();
        const auto alpha = std::uint8_t(std::lround(opacity(random) * 255));
        auto scalar = before;
        render::blendProjective({source.data(), kSource, kSource, kSource}, {scalar.data(), kTarget, kTarget, kTarget},
                                toSource, runs, alpha, BlendPath::scalar);
        for (BlendPath path : render::blendPathsBuilt()) {
            auto target = before;
            render::blendProjective({source.data(), kSource, kSource, kSource},
                                    {target.data(), kTarget, kTarget, kTarget}, toSource, runs, alpha, path);
            ASSERT_EQ(target, scalar) << nameOf(path) << ", trial " << trial;
        }
    }
}

TEST(render_ProjectiveBlendRuns, OnlyTheRunsArePaintedAndWholePixelOffsetsCopyExactly) {
    const auto source = premultipliedNoise(kSource * kSource, 3);
    const std::uint32_t untouched = 0x80402010u;
    std::vector<std::uint32_t> target(kTarget * kTarget, 0);
    for (int y = 0; y < kTarget; ++y) target[y * kTarget + 1] = untouched;  // column 1 is outside every run
    const auto toSource = *Homography::translation(3, 2).inverse();
    std::vector<PixelRun> runs;
    for (int y = 2; y < 2 + kSource; ++y) runs.push_back({3, 3 + kSource, y});
    for (BlendPath path : render::blendPathsBuilt()) {
        auto painted = target;
        render::blendProjective({source.data(), kSource, kSource, kSource},
                                {painted.data(), kTarget, kTarget, kTarget}, toSource, runs, 255, path);
        for (int y = 0; y < kTarget; ++y)
            for (int x = 0; x < kTarget; ++x) {
                bool inRuns = x >= 3 && x < 3 + kSource && y >= 2 && y < 2 + kSource;
                std::uint32_t expected = inRuns ? source[(y - 2) * kSource + (x - 3)] : x == 1 ? untouched : 0;
                ASSERT_EQ(painted[y * kTarget + x], expected) << nameOf(path) << " " << x << "," << y;
            }
    }
}

// A row reaching behind the eye plane, where the weight turns negative: the
// ratio of the coordinates there lands inside the source again, but those
// pixels lie behind the eye and must be left alone.
TEST(render_ProjectiveBlendRuns, PixelsBehindTheEyeAreLeftAlone) {
    const std::vector<std::uint32_t> source(kSource * kSource, 0xffffffffu);
    std::vector<std::uint32_t> target(kTarget, 0);
    Homography toSource;
    // X = x - 30, Y = 5 W, W = 1 - x / 20 (at pixel centres).
    toSource.m = {{{1, -0.25, -0.05}, {0, 0, 0}, {-30, 5, 1}}};
    const double x = 26.5, w = 1 - x / 20;
    ASSERT_LT(w, 0);
    ASSERT_GT((x - 30) / w, 0);
    ASSERT_LT((x - 30) / w, kSource);
    const PixelRun run{0, kTarget, 0};
    for (BlendPath path : render::blendPathsBuilt()) {
        render::blendProjective({source.data(), kSource, kSource, kSource}, {target.data(), kTarget, 1, kTarget},
                                toSource, {&run, 1}, 255, path);
        for (int i = 0; i < kTarget; ++i) EXPECT_EQ(target[i], 0u) << nameOf(path) << " " << i;
    }
}

}  // namespace
