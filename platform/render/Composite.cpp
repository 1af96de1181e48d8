#include "platform/render/Composite.h"

#include <algorithm>
#include <cmath>
#include <pixman.h>
#include <vector>

namespace render {

namespace {

struct PixelBox {
    int x0, y0, x1, y1;
    bool empty() const { return x1 <= x0 || y1 <= y0; }
};

PixelBox coveredBox(const std::array<ui::Point, 4>& quad, const Canvas& target) {
    double x0 = quad[0].x, x1 = x0, y0 = quad[0].y, y1 = y0;
    for (const auto& p : quad) {
        x0 = std::min(x0, p.x);
        x1 = std::max(x1, p.x);
        y0 = std::min(y0, p.y);
        y1 = std::max(y1, p.y);
    }
    // Clamp in doubles first: a quad near the horizon can be astronomically large.
    auto clampTo = [](double v, int hi) { return int(std::clamp(v, 0.0, double(hi))); };
    return {clampTo(std::floor(x0), target.width()), clampTo(std::floor(y0), target.height()),
            clampTo(std::ceil(x1), target.width()), clampTo(std::ceil(y1), target.height())};
}

// One span per row: the pixels whose centres lie inside the convex quad.
// pixman's projective fetch returns garbage for sample points at negative
// source coordinates (an unsigned division), which would spray stray pixels
// anywhere the mapping reaches outside the source; keeping every sampled
// centre inside the quad keeps the sampled coordinates non-negative.
std::vector<pixman_box32_t> rowSpans(const std::array<ui::Point, 4>& quad, const PixelBox& box) {
    std::vector<pixman_box32_t> spans;
    spans.reserve(box.y1 - box.y0);
    for (int y = box.y0; y < box.y1; ++y) {
        double yc = y + 0.5, lo = INFINITY, hi = -INFINITY;
        for (int i = 0; i < 4; ++i) {
            const ui::Point& a = quad[i];
            const ui::Point& b = quad[(i + 1) % 4];
            if ((yc < a.y) == (yc < b.y)) continue;  // the edge does not cross this row's centre line
            double x = a.x + (yc - a.y) / (b.y - a.y) * (b.x - a.x);
            lo = std::min(lo, x);
            hi = std::max(hi, x);
        }
        if (!(hi >= lo)) continue;
        int x0 = int(std::clamp(std::ceil(lo - 0.5), double(box.x0), double(box.x1)));
        int x1 = int(std::clamp(std::floor(hi - 0.5) + 1, double(box.x0), double(box.x1)));
        if (x1 > x0) spans.push_back({x0, y, x1, y + 1});
    }
    return spans;
}

// pixman wants the target-to-source mapping, column-vector convention, with
// the bottom-right entry 1 (16.16 fixed point leaves little precision otherwise).
bool setSourceTransform(pixman_image_t* source, const Homography& targetToSource) {
    pixman_f_transform f;
    double norm = targetToSource.m[2][2];
    if (norm == 0) norm = 1;
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j) f.m[i][j] = targetToSource.m[j][i] / norm;
    pixman_transform fixed;
    if (!pixman_transform_from_pixman_f_transform(&fixed, &f)) return false;
    return pixman_image_set_transform(source, &fixed);
}

}  // namespace

void composite(pixman_image_t* source, int width, int height, Canvas& target, const Homography& sourceToTarget,
               double opacity) {
    if (!(opacity > 0)) return;
    auto quad = mapCorners(sourceToTarget, ui::Rect(0, 0, width, height));
    auto targetToSource = sourceToTarget.inverse();
    if (!quad || !targetToSource) return;
    PixelBox box = coveredBox(*quad, target);
    if (box.empty() || !setSourceTransform(source, *targetToSource)) return;
    pixman_image_set_filter(source, PIXMAN_FILTER_BILINEAR, nullptr, 0);

    pixman_region32_t clip;
    if (sourceToTarget.isAffine()) {
        pixman_region32_init_rect(&clip, box.x0, box.y0, box.x1 - box.x0, box.y1 - box.y0);
    } else {
        auto spans = rowSpans(*quad, box);
        pixman_region32_init_rects(&clip, spans.data(), int(spans.size()));
    }
    pixman_image_set_clip_region32(target.pixman(), &clip);

    pixman_image_t* mask = nullptr;
    if (opacity < 1) {
        pixman_color_t alpha{0, 0, 0, std::uint16_t(std::lround(opacity * 0xffff))};
        mask = pixman_image_create_solid_fill(&alpha);
    }
    pixman_image_composite32(PIXMAN_OP_OVER, source, mask, target.pixman(), box.x0, box.y0, 0, 0, box.x0, box.y0,
                             box.x1 - box.x0, box.y1 - box.y0);
    if (mask) pixman_image_unref(mask);
    pixman_image_set_clip_region32(target.pixman(), nullptr);
    pixman_region32_fini(&clip);
    pixman_image_set_transform(source, nullptr);
}

}  // namespace render
