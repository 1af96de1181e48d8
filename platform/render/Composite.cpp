#include "platform/render/Composite.h"

#include "platform/render/ProjectiveBlend.h"

#include <algorithm>
#include <cmath>
#include <pixman.h>
#include <vector>

namespace render {

namespace {

// Min and max kept apart, not as ui::boundingRect: near the horizon a corner
// may be infinite, and origin + width would then be undefined.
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

// A convex quad as half-planes: a point is inside when every edge function
// is at least -margin (target pixels).
class QuadRegion {
public:
    QuadRegion(const std::array<ui::Point, 4>& q, double margin) : margin_(margin) {
        double area = 0;
        for (int i = 0; i < 4; ++i) area += q[i].x * q[(i + 1) % 4].y - q[(i + 1) % 4].x * q[i].y;
        double winding = area > 0 ? 1 : area < 0 ? -1 : 0;
        for (int i = 0; i < 4; ++i) {
            const ui::Point &a = q[i], &b = q[(i + 1) % 4];
            double length = std::hypot(b.x - a.x, b.y - a.y);
            if (length == 0 || winding == 0) continue;
            // f(x, y) = winding * cross(b - a, p - a) / length = ax * x + ay * y + c
            edges_.push_back({-winding * (b.y - a.y) / length, winding * (b.x - a.x) / length,
                              winding * ((b.y - a.y) * a.x - (b.x - a.x) * a.y) / length});
        }
        empty_ = winding == 0;
    }

    // Narrows [lo, hi] to the x of row centre line y inside the region.
    void clipRow(double y, double& lo, double& hi) const {
        if (empty_) hi = -INFINITY;
        for (const auto& e : edges_) {
            double rest = e.ay * y + e.c + margin_;  // ax * x + rest >= 0
            if (e.ax > 0) lo = std::max(lo, -rest / e.ax);
            else if (e.ax < 0) hi = std::min(hi, -rest / e.ax);
            else if (rest < 0) hi = -INFINITY;
        }
    }

private:
    struct Edge {
        double ax, ay, c;
    };
    std::vector<Edge> edges_;
    double margin_;
    bool empty_ = false;
};

// One run per row: the pixels whose centres lie in every region. Keeping
// every sampled centre inside the source's quad also keeps the sampled
// points in front of the eye.
std::vector<PixelRun> rowRuns(const QuadRegion& a, const QuadRegion& b, const PixelBox& box) {
    std::vector<PixelRun> runs;
    runs.reserve(box.y1 - box.y0);
    for (int y = box.y0; y < box.y1; ++y) {
        double lo = box.x0 + 0.5, hi = box.x1 - 0.5;
        a.clipRow(y + 0.5, lo, hi);
        b.clipRow(y + 0.5, lo, hi);
        if (!(hi >= lo)) continue;
        int x0 = int(std::ceil(lo - 0.5)), x1 = int(std::floor(hi - 0.5)) + 1;
        if (x1 > x0) runs.push_back({x0, x1, y});
    }
    return runs;
}

template <typename Pixel>
PixelPlane<Pixel> pixelsOf(pixman_image_t* image) {
    return {reinterpret_cast<Pixel*>(pixman_image_get_data(image)), pixman_image_get_width(image),
            pixman_image_get_height(image), pixman_image_get_stride(image) / int(sizeof(std::uint32_t))};
}

// pixman wants the target-to-source mapping in the column-vector
// convention, with a weight of 1 (an affine mapping's weight is the same
// everywhere).
bool setSourceTransform(pixman_image_t* source, const Homography& targetToSource) {
    pixman_f_transform f;
    double norm = targetToSource.m[2][2];
    if (norm == 0) return false;
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j) f.m[i][j] = targetToSource.m[j][i] / norm;
    pixman_transform fixed;
    if (!pixman_transform_from_pixman_f_transform(&fixed, &f)) return false;
    return pixman_image_set_transform(source, &fixed);
}

// pixman's fast paths cover affine mappings well.
void compositeAffine(const SourcePlane& source, Canvas& target, const Homography& targetToSource, const PixelBox& box,
                     double opacity) {
    if (!setSourceTransform(source.image, targetToSource)) return;
    pixman_image_set_filter(source.image, PIXMAN_FILTER_BILINEAR, nullptr, 0);
    pixman_region32_t clip;
    pixman_region32_init_rect(&clip, box.x0, box.y0, box.x1 - box.x0, box.y1 - box.y0);
    pixman_image_set_clip_region32(target.pixman(), &clip);
    pixman_image_t* mask = nullptr;
    if (opacity < 1) {
        pixman_color_t alpha{0, 0, 0, std::uint16_t(std::lround(opacity * 0xffff))};
        mask = pixman_image_create_solid_fill(&alpha);
    }
    pixman_image_composite32(PIXMAN_OP_OVER, source.image, mask, target.pixman(), box.x0, box.y0, 0, 0, box.x0, box.y0,
                             box.x1 - box.x0, box.y1 - box.y0);
    if (mask) pixman_image_unref(mask);
    pixman_image_set_clip_region32(target.pixman(), nullptr);
    pixman_region32_fini(&clip);
    pixman_image_set_transform(source.image, nullptr);
}

}  // namespace

void composite(const SourcePlane& source, Canvas& target, const Homography& sourceToTarget, double opacity) {
    if (!(opacity > 0)) return;
    auto outer = mapCorners(sourceToTarget, ui::Rect(0, 0, source.width, source.height));
    auto inner = mapCorners(sourceToTarget, source.content);
    auto targetToSource = sourceToTarget.inverse();
    if (!outer || !inner || !targetToSource) return;
    PixelBox box = coveredBox(*outer, target);
    if (target.clip()) box = box.intersection(*target.clip());
    if (box.empty()) return;
    if (sourceToTarget.isAffine()) {
        compositeAffine(source, target, *targetToSource, box, opacity);
        return;
    }
    // The content's quad with half a pixel of edge filtering, never past the source's edge.
    constexpr double kFringe = 0.5, kInsideEdge = -1e-3;
    auto runs = rowRuns(QuadRegion(*inner, kFringe), QuadRegion(*outer, kInsideEdge), box);
    blendProjective(pixelsOf<const std::uint32_t>(source.image), pixelsOf<std::uint32_t>(target.pixman()),
                    *targetToSource, runs, std::uint8_t(std::lround(std::min(opacity, 1.0) * 255)));
}

}  // namespace render
