#include "platform/render/Composite.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <pixman.h>
#include <vector>

namespace render {

namespace {

// Target pixels of filtering fringe kept outside the content's edges.
constexpr double kFringe = 0.5;
// Largest tolerated distance (target pixels) between the true projective
// position of a source point and the position an affine piece gives it.
constexpr double kAffineTolerance = 0.2;
// More pieces than this and the exact projective path is cheaper.
constexpr int kMaxPieces = 1;

struct PixelBox {
    int x0, y0, x1, y1;
    bool empty() const { return x1 <= x0 || y1 <= y0; }
};

PixelBox coveredBox(const std::array<ui::Point, 4>& quad, double grow, const Canvas& target) {
    double x0 = quad[0].x, x1 = x0, y0 = quad[0].y, y1 = y0;
    for (const auto& p : quad) {
        x0 = std::min(x0, p.x);
        x1 = std::max(x1, p.x);
        y0 = std::min(y0, p.y);
        y1 = std::max(y1, p.y);
    }
    // Clamp in doubles first: a quad near the horizon can be astronomically large.
    auto clampTo = [](double v, int hi) { return int(std::clamp(v, 0.0, double(hi))); };
    return {clampTo(std::floor(x0 - grow), target.width()), clampTo(std::floor(y0 - grow), target.height()),
            clampTo(std::ceil(x1 + grow), target.width()), clampTo(std::ceil(y1 + grow), target.height())};
}

// Margins (target pixels) by which a quad region reaches past its edges, in
// the order of mapCorners: top, right, bottom, left.
using EdgeMargins = std::array<double, 4>;

// A convex quad as half-planes: a point is inside when every edge function
// (the signed distance to the edge, positive inside) is at least -margin.
class QuadRegion {
public:
    QuadRegion(const std::array<ui::Point, 4>& q, const EdgeMargins& margins) {
        double area = 0;
        for (int i = 0; i < 4; ++i) area += q[i].x * q[(i + 1) % 4].y - q[(i + 1) % 4].x * q[i].y;
        double winding = area > 0 ? 1 : area < 0 ? -1 : 0;
        empty_ = winding == 0;
        for (int i = 0; i < 4; ++i) {
            const ui::Point &a = q[i], &b = q[(i + 1) % 4];
            double length = std::hypot(b.x - a.x, b.y - a.y);
            if (length == 0 || empty_) continue;
            // f(x, y) = winding * cross(b - a, p - a) / length = ax * x + ay * y + c
            edges_.push_back({-winding * (b.y - a.y) / length, winding * (b.x - a.x) / length,
                              winding * ((b.y - a.y) * a.x - (b.x - a.x) * a.y) / length + margins[i]});
        }
    }

    // Narrows [lo, hi] to the x of the row's centre line y inside the region.
    void clipRow(double y, double& lo, double& hi) const {
        if (empty_) hi = -INFINITY;
        for (const auto& e : edges_) {
            double rest = e.ay * y + e.c;  // inside: ax * x + rest >= 0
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
    bool empty_ = false;
};

// One span per row: the pixels whose centres lie in every region.
std::vector<pixman_box32_t> rowSpans(const std::vector<QuadRegion>& regions, const PixelBox& box) {
    std::vector<pixman_box32_t> spans;
    spans.reserve(box.y1 - box.y0);
    for (int y = box.y0; y < box.y1; ++y) {
        double lo = box.x0 + 0.5, hi = box.x1 - 0.5;
        for (const auto& r : regions) r.clipRow(y + 0.5, lo, hi);
        if (!(hi >= lo)) continue;
        int x0 = int(std::ceil(lo - 0.5)), x1 = int(std::floor(hi - 0.5)) + 1;
        if (x1 > x0) spans.push_back({x0, y, x1, y + 1});
    }
    return spans;
}

// pixman wants the target-to-source mapping, column-vector convention,
// scaled so that the weight is 1 at `inside`, a target point within the
// quad: 16.16 fixed point leaves little precision for the perspective terms
// otherwise, and pixman divides unsigned, so the weight must be positive
// wherever it samples (scaling by the weight at the target's origin would
// flip it when the origin lies beyond the plane's horizon).
bool setSourceTransform(pixman_image_t* source, const Homography& targetToSource, ui::Point inside) {
    double norm = targetToSource.weight(inside);
    if (norm == 0) return false;
    pixman_f_transform f;
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j) f.m[i][j] = targetToSource.m[j][i] / norm;
    pixman_transform fixed;
    if (!pixman_transform_from_pixman_f_transform(&fixed, &f)) return false;
    return pixman_image_set_transform(source, &fixed);
}

// Composites the source through `sourceToTarget` into the target pixels of `spans`.
void compositeSpans(const SourcePlane& source, Canvas& target, const Homography& sourceToTarget, ui::Point inside,
                    const std::vector<pixman_box32_t>& spans, pixman_image_t* mask) {
    auto targetToSource = sourceToTarget.inverse();
    if (spans.empty() || !targetToSource || !setSourceTransform(source.image, *targetToSource, inside)) return;
    pixman_region32_t clip;
    pixman_region32_init_rects(&clip, spans.data(), int(spans.size()));
    const pixman_box32_t* extents = pixman_region32_extents(&clip);
    pixman_image_set_clip_region32(target.pixman(), &clip);
    pixman_image_composite32(PIXMAN_OP_OVER, source.image, mask, target.pixman(), extents->x1, extents->y1, 0, 0,
                             extents->x1, extents->y1, extents->x2 - extents->x1, extents->y2 - extents->y1);
    pixman_image_set_clip_region32(target.pixman(), nullptr);
    pixman_region32_fini(&clip);
}

// The affine mapping that agrees with h at p in position and first derivatives.
Homography tangentAffine(const Homography& h, ui::Point p) {
    double w = h.weight(p);
    double x = p.x * h.m[0][0] + p.y * h.m[1][0] + h.m[2][0];
    double y = p.x * h.m[0][1] + p.y * h.m[1][1] + h.m[2][1];
    Homography a;
    a.m[0][0] = (h.m[0][0] * w - x * h.m[0][2]) / (w * w);
    a.m[0][1] = (h.m[0][1] * w - y * h.m[0][2]) / (w * w);
    a.m[1][0] = (h.m[1][0] * w - x * h.m[1][2]) / (w * w);
    a.m[1][1] = (h.m[1][1] * w - y * h.m[1][2]) / (w * w);
    a.m[2][0] = x / w - p.x * a.m[0][0] - p.y * a.m[1][0];
    a.m[2][1] = y / w - p.x * a.m[0][1] - p.y * a.m[1][1];
    return a;
}

struct Grid {
    int columns = 1, rows = 1;
    ui::Rect piece(const ui::Rect& c, int i, int j) const {
        return {c.minX() + c.width() * i / columns, c.minY() + c.height() * j / rows, c.width() / columns,
                c.height() / rows};
    }
};

// The largest distance between where h puts a piece's corners and where the
// piece's tangent mapping puts them; infinite when a corner does not map.
// Only the corner pieces are measured: the weight is linear over the plane,
// so it is smallest, and the mapping bends most, in a corner.
double worstTangentError(const Homography& h, const ui::Rect& content, const Grid& grid) {
    double worst = 0;
    for (int j : {0, grid.rows - 1})
        for (int i : {0, grid.columns - 1}) {
            ui::Rect piece = grid.piece(content, i, j);
            Homography tangent = tangentAffine(h, piece.center());
            auto exact = mapCorners(h, piece), approx = mapCorners(tangent, piece);
            if (!exact || !approx) return INFINITY;
            for (int k = 0; k < 4; ++k)
                worst = std::max(worst, std::hypot(exact->at(k).x - approx->at(k).x, exact->at(k).y - approx->at(k).y));
        }
    return worst;
}

// A grid whose pieces are each close enough to affine, grown one column or
// one row at a time, whichever helps more; nothing when that would take too
// many pieces.
std::optional<Grid> affineGrid(const Homography& h, const ui::Rect& content) {
    Grid grid;
    double error = worstTangentError(h, content, grid);
    while (error > kAffineTolerance) {
        if (grid.columns * grid.rows >= kMaxPieces) return std::nullopt;
        Grid wider{grid.columns + 1, grid.rows}, taller{grid.columns, grid.rows + 1};
        double widerError = worstTangentError(h, content, wider), tallerError = worstTangentError(h, content, taller);
        grid = widerError <= tallerError ? wider : taller;
        error = std::min(widerError, tallerError);
    }
    return grid;
}

// pixman's projective fetch returns garbage for sample points at negative
// source coordinates (an unsigned division), which would spray stray pixels
// wherever the mapping reaches outside the source; keeping every sampled
// centre inside the source's quad keeps the sampled coordinates non-negative.
void compositeProjective(const SourcePlane& source, Canvas& target, const Homography& h,
                         const std::array<ui::Point, 4>& outer, pixman_image_t* mask) {
    auto content = mapCorners(h, source.content);
    if (!content) return;
    constexpr double kInsideEdge = -1e-3;
    std::vector<QuadRegion> regions{QuadRegion(*content, {kFringe, kFringe, kFringe, kFringe}),
                                    QuadRegion(outer, {kInsideEdge, kInsideEdge, kInsideEdge, kInsideEdge})};
    auto spans = rowSpans(regions, coveredBox(outer, 0, target));
    compositeSpans(source, target, h, *h.map(source.content.center()), spans, mask);
}

// A perspective plane in nearly affine pieces (pixman's affine paths are
// several times faster than its projective one). Each piece covers the
// pixels of its exact projected quad and samples the whole source, so
// neighbouring pieces meet without gaps and filter across their seams.
void compositePieces(const SourcePlane& source, Canvas& target, const Homography& h, const Grid& grid,
                     pixman_image_t* mask) {
    for (int j = 0; j < grid.rows; ++j)
        for (int i = 0; i < grid.columns; ++i) {
            ui::Rect piece = grid.piece(source.content, i, j);
            auto quad = mapCorners(h, piece);
            if (!quad) return;
            EdgeMargins margins{j == 0 ? kFringe : 0, i == grid.columns - 1 ? kFringe : 0,
                                j == grid.rows - 1 ? kFringe : 0, i == 0 ? kFringe : 0};
            auto spans = rowSpans({QuadRegion(*quad, margins)}, coveredBox(*quad, kFringe + 1, target));
            compositeSpans(source, target, tangentAffine(h, piece.center()), *h.map(piece.center()), spans, mask);
        }
}

}  // namespace

void composite(const SourcePlane& source, Canvas& target, const Homography& sourceToTarget, double opacity) {
    if (!(opacity > 0)) return;
    auto outer = mapCorners(sourceToTarget, ui::Rect(0, 0, source.width, source.height));
    if (!outer) return;
    pixman_image_set_filter(source.image, PIXMAN_FILTER_BILINEAR, nullptr, 0);
    pixman_image_t* mask = nullptr;
    if (opacity < 1) {
        pixman_color_t alpha{0, 0, 0, std::uint16_t(std::lround(opacity * 0xffff))};
        mask = pixman_image_create_solid_fill(&alpha);
    }

    if (sourceToTarget.isAffine()) {
        PixelBox box = coveredBox(*outer, 0, target);
        if (!box.empty())
            compositeSpans(source, target, sourceToTarget, *sourceToTarget.map(source.content.center()),
                           {{box.x0, box.y0, box.x1, box.y1}}, mask);
    } else if (auto grid = affineGrid(sourceToTarget, source.content)) {
        compositePieces(source, target, sourceToTarget, *grid, mask);
    } else {
        compositeProjective(source, target, sourceToTarget, *outer, mask);
    }

    if (mask) pixman_image_unref(mask);
    pixman_image_set_transform(source.image, nullptr);
}

}  // namespace render
