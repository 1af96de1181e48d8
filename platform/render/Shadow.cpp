#include "platform/render/Shadow.h"

#include <algorithm>
#include <cmath>
#include <pixman.h>
#include <vector>

namespace render {

namespace {

// A shadow radius r blurs like a Gaussian of sigma r (the host toolkit's look),
// approximated by three box passes (a box of half-width k has variance
// ((2k + 1)^2 - 1) / 12).
int boxHalfWidth(double blurRadius) {
    double sigma = blurRadius;
    return std::max(0, int(std::lround((std::sqrt(4 * sigma * sigma + 1) - 1) / 2)));
}

// One box pass over `count` samples spaced `step` apart, zero outside.
void boxPass(std::uint8_t* line, int count, int step, int k, std::vector<int>& scratch) {
    scratch.resize(count);
    for (int i = 0; i < count; ++i) scratch[i] = line[i * step];
    const int width = 2 * k + 1;
    int sum = 0;
    for (int i = 0; i < std::min(k, count); ++i) sum += scratch[i];
    for (int i = 0; i < count; ++i) {
        if (i + k < count) sum += scratch[i + k];
        if (i - k - 1 >= 0) sum -= scratch[i - k - 1];
        line[i * step] = std::uint8_t((sum + width / 2) / width);
    }
}

void blurAlpha(std::uint8_t* alpha, int width, int height, int stride, int k) {
    std::vector<int> scratch;
    for (int pass = 0; pass < 3; ++pass) {
        for (int y = 0; y < height; ++y) boxPass(alpha + y * stride, width, 1, k, scratch);
        for (int x = 0; x < width; ++x) boxPass(alpha + x, height, stride, k, scratch);
    }
}

thread_local std::uint64_t blurred = 0;

}  // namespace

std::uint64_t shadowsBlurred() { return blurred; }

bool isVisible(const ShadowStyle& shadow) { return shadow.opacity > 0 && shadow.color.a > 0; }

double shadowReach(const ShadowStyle& shadow) {
    return 3 * boxHalfWidth(shadow.blurRadius) + std::max(std::abs(shadow.offset.x), std::abs(shadow.offset.y)) + 1;
}

void drawShadowBeneath(Canvas& canvas, const ShadowStyle& shadow) {
    ++blurred;
    const int w = canvas.width(), h = canvas.height();
    pixman_image_t* alpha = pixman_image_create_bits(PIXMAN_a8, w, h, nullptr, 0);
    pixman_image_composite32(PIXMAN_OP_SRC, canvas.pixman(), nullptr, alpha, 0, 0, 0, 0, 0, 0, w, h);
    if (int k = boxHalfWidth(shadow.blurRadius); k > 0)
        blurAlpha(reinterpret_cast<std::uint8_t*>(pixman_image_get_data(alpha)), w, h, pixman_image_get_stride(alpha), k);

    // The shadow goes into a fresh plane, then the caster on top of it.
    Canvas result(w, h, canvas.image()->scale());
    double a = std::clamp(shadow.color.a * shadow.opacity, 0.0, 1.0);
    auto channel = [a](double c) { return std::uint16_t(std::lround(std::clamp(c, 0.0, 1.0) * a * 0xffff)); };
    pixman_color_t tint{channel(shadow.color.r), channel(shadow.color.g), channel(shadow.color.b),
                        std::uint16_t(std::lround(a * 0xffff))};
    pixman_image_t* fill = pixman_image_create_solid_fill(&tint);
    int dx = int(std::lround(shadow.offset.x)), dy = int(std::lround(shadow.offset.y));
    pixman_image_composite32(PIXMAN_OP_SRC, fill, alpha, result.pixman(), 0, 0, -dx, -dy, 0, 0, w, h);
    pixman_image_composite32(PIXMAN_OP_OVER, canvas.pixman(), nullptr, result.pixman(), 0, 0, 0, 0, 0, 0, w, h);
    pixman_image_unref(fill);
    pixman_image_unref(alpha);
    // Copy back so the caller's canvas (and any image it wraps) holds the result.
    pixman_image_composite32(PIXMAN_OP_SRC, result.pixman(), nullptr, canvas.pixman(), 0, 0, 0, 0, 0, 0, w, h);
}

}  // namespace render
