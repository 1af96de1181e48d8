// Compositing one icon-sized plane (128 x 128 pixels) through a perspective
// turn, as a carousel item is drawn: our projective blend, and pixman's
// general projective path on the same pixels for comparison. Items
// processed are target pixels written.
#include "platform/render/Canvas.h"
#include "platform/render/Composite.h"
#include "platform/render/ProjectiveBlend.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <vector>
#include <pixman.h>

namespace {

constexpr int kSide = 128;

// An opaque square with a soft edge, premultiplied.
void paintIcon(render::Canvas& canvas) {
    auto* pixels = reinterpret_cast<std::uint32_t*>(canvas.image()->data());
    const int stride = canvas.image()->stride() / 4;
    for (int y = 0; y < kSide; ++y)
        for (int x = 0; x < kSide; ++x) {
            int edge = std::min({x, y, kSide - 1 - x, kSide - 1 - y});
            // Distance to the nearest border sets the alpha: 0, 64, 128 and 192 for the outer four
            // pixels, then 255. The cut at 4 matters because 4 * 64 = 256 would no longer fit in
            // the alpha byte.
            std::uint32_t a = edge >= 4 ? 255 : std::uint32_t(edge * 64);
            // Each colour is scaled by the alpha, so it never exceeds it, as premultiplied pixels
            // require: at x = 64 with alpha 255, red is 255 * 64 / 128 = 127.
            std::uint32_t r = a * std::uint32_t(x) / kSide, g = a * std::uint32_t(y) / kSide, b = a / 2;
            pixels[y * stride + x] = a << 24 | r << 16 | g << 8 | b;
        }
}

// Maps source pixels to target pixels. The square's centre (64, 64) moves to the origin, so the
// turn is about its own vertical axis, and then to (128, 128), the middle of a target twice as
// wide and high.
render::Homography turned() {
    ui::Transform3D t;
    t.m34 = -1.0 / 500;
    t = ui::Transform3DRotate(t, 0.7, 0, 1, 0);
    return render::Homography::translation(-kSide / 2.0, -kSide / 2.0)
        .then(render::Homography::fromTransform(t))
        .then(render::Homography::translation(kSide, kSide));
}

// Counts non-zero pixels, reading the rows as one continuous run, so the target's rows must have
// no padding between them.
long pixelsTouched(const render::Canvas& target) {
    const auto* pixels = reinterpret_cast<const std::uint32_t*>(target.image()->data());
    long count = 0;
    for (int i = 0; i < target.width() * target.height(); ++i) count += pixels[i] != 0;
    return count;
}

void BM_ProjectiveBlend(benchmark::State& state) {
    render::Canvas source(kSide, kSide), target(2 * kSide, 2 * kSide);
    paintIcon(source);
    const auto h = turned();
    const render::SourcePlane plane{source.pixman(), kSide, kSide, {0, 0, kSide, kSide}};
    // The target isn't cleared between iterations: each blends over the last result, on the same
    // pixels.
    for (auto _ : state) render::composite(plane, target, h, 1.0);
    state.SetItemsProcessed(state.iterations() * pixelsTouched(target));
}

// pixman over the quad's bounding box, as the compositor used to call it.
void BM_PixmanProjective(benchmark::State& state) {
    render::Canvas source(kSide, kSide), target(2 * kSide, 2 * kSide);
    paintIcon(source);
    // pixman's transform goes from target to source, hence the inverse.
    auto inverse = *turned().inverse();
    pixman_f_transform f;
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j) f.m[i][j] = inverse.m[j][i] / inverse.m[2][2];
    // The indices swap because the two matrix types store rows and columns the opposite way.
    // Dividing by one common factor leaves a projective map unchanged and makes the last entry 1,
    // before the conversion to fixed point.
    pixman_transform fixed;
    pixman_transform_from_pixman_f_transform(&fixed, &f);
    pixman_image_set_transform(source.pixman(), &fixed);
    pixman_image_set_filter(source.pixman(), PIXMAN_FILTER_BILINEAR, nullptr, 0);
    auto box = *render::mapBoundingBox(turned(), {0, 0, kSide, kSide});
    const int x0 = int(box.minX()), y0 = int(box.minY()), w = int(std::ceil(box.width())),
              h = int(std::ceil(box.height()));
    // The source origin equals the target origin, so the transform is given true target
    // coordinates.
    for (auto _ : state)
        pixman_image_composite32(PIXMAN_OP_OVER, source.pixman(), nullptr, target.pixman(), x0, y0, 0, 0, x0, y0, w, h);
    state.SetItemsProcessed(state.iterations() * pixelsTouched(target));
}

// The blend alone over every row of the target, by each path this build has
// (0 scalar, 1 SSE2).
void BM_ProjectiveBlendPath(benchmark::State& state) {
    const auto paths = render::blendPathsBuilt();
    if (std::size_t(state.range(0)) >= paths.size()) {
        state.SkipWithError("this build does not have that path");
        return;
    }
    render::Canvas source(kSide, kSide), target(2 * kSide, 2 * kSide);
    paintIcon(source);
    auto pixels = [](const render::Canvas& c) { return reinterpret_cast<std::uint32_t*>(c.image()->data()); };
    const auto toSource = *turned().inverse();
    std::vector<render::PixelRun> runs;
    // Full rows, 256 x 256 pixels an iteration, so the time includes pixels outside the turned
    // square, though the items processed leave them out.
    for (int y = 0; y < target.height(); ++y) runs.push_back({0, target.width(), y});
    for (auto _ : state)
        render::blendProjective({pixels(source), kSide, kSide, source.image()->stride() / 4},
                                {pixels(target), target.width(), target.height(), target.image()->stride() / 4},
                                toSource, runs, 255, paths[std::size_t(state.range(0))]);
    state.SetItemsProcessed(state.iterations() * pixelsTouched(target));
}

BENCHMARK(BM_ProjectiveBlend);
BENCHMARK(BM_PixmanProjective);
BENCHMARK(BM_ProjectiveBlendPath)->ArgName("path")->Arg(0)->Arg(1);

}  // namespace
