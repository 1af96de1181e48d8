/*
 * Builds, chains and inverts projective mappings, then sends points and rectangles through them.
 * Points are row vectors, so translation sits in the bottom row and the last column yields the
 * weight that map divides by. A point whose weight is too small has no image, and mapCorners and
 * mapBoundingBox then give nothing for the whole rectangle.
 */
#include "platform/render/Homography.h"

#include <algorithm>
#include <cmath>

namespace render {

namespace {
// Weights this close to zero put a point at the horizon; treat them as behind the eye.
constexpr double kMinimumWeight = 1e-6;
}  // namespace

Homography Homography::fromTransform(const ui::Transform3D& t) {
    Homography h;
    // With z = 0 on input the third row contributes nothing, and the third column would only give
    // the depth, which is not kept.
    h.m = {{{t.m11, t.m12, t.m14}, {t.m21, t.m22, t.m24}, {t.m41, t.m42, t.m44}}};
    return h;
}

Homography Homography::toPixels(ui::Point origin, double scaleX, double scaleY) {
    Homography h;
    // The offset applies after scaling, so the origin is scaled too: with origin 10 and scale 2, x
    // = 15 gives 30 - 20 = 10.
    h.m = {{{scaleX, 0, 0}, {0, scaleY, 0}, {-origin.x * scaleX, -origin.y * scaleY, 1}}};
    return h;
}

Homography Homography::translation(double tx, double ty) {
    Homography h;
    h.m[2][0] = tx;
    h.m[2][1] = ty;
    return h;
}

Homography Homography::then(const Homography& next) const {
    Homography r;
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j) {
            double sum = 0;
            for (int k = 0; k < 3; ++k) sum += m[i][k] * next.m[k][j];
            r.m[i][j] = sum;
        }
    return r;
}

std::optional<Homography> Homography::inverse() const {
    const auto& a = m;
    // First-row cofactors, used for the determinant and again as the first column of the inverse.
    double c00 = a[1][1] * a[2][2] - a[1][2] * a[2][1];
    double c01 = a[1][2] * a[2][0] - a[1][0] * a[2][2];
    double c02 = a[1][0] * a[2][1] - a[1][1] * a[2][0];
    double det = a[0][0] * c00 + a[0][1] * c01 + a[0][2] * c02;
    // The limit is absolute, so besides planes seen edge-on it also rejects very small scales:
    // 1e-7 on both axes gives 1e-14.
    if (!std::isfinite(det) || std::abs(det) < 1e-12) return std::nullopt;
    Homography r;
    r.m[0][0] = c00 / det;
    r.m[0][1] = (a[0][2] * a[2][1] - a[0][1] * a[2][2]) / det;
    r.m[0][2] = (a[0][1] * a[1][2] - a[0][2] * a[1][1]) / det;
    r.m[1][0] = c01 / det;
    r.m[1][1] = (a[0][0] * a[2][2] - a[0][2] * a[2][0]) / det;
    r.m[1][2] = (a[0][2] * a[1][0] - a[0][0] * a[1][2]) / det;
    r.m[2][0] = c02 / det;
    r.m[2][1] = (a[0][1] * a[2][0] - a[0][0] * a[2][1]) / det;
    r.m[2][2] = (a[0][0] * a[1][1] - a[0][1] * a[1][0]) / det;
    return r;
}

std::optional<ui::Point> Homography::map(ui::Point p) const {
    double w = weight(p);
    // Written as a negated comparison so that a NaN weight is rejected as well.
    if (!(w > kMinimumWeight)) return std::nullopt;
    return ui::Point{(p.x * m[0][0] + p.y * m[1][0] + m[2][0]) / w, (p.x * m[0][1] + p.y * m[1][1] + m[2][1]) / w};
}

// Takes the lengths of the mapping's partial derivatives at the point. For an identity with
// m[0][2] = 0.01, the point (100, 0) has w = 2 and x = 100, giving (2 - 1) / 4 = 0.25 along x and
// 2 / 4 = 0.5 along y.
ui::Size Homography::axisMagnificationAt(ui::Point p) const {
    double w = weight(p);
    if (!(w > kMinimumWeight)) return {};
    double x = p.x * m[0][0] + p.y * m[1][0] + m[2][0];
    double y = p.x * m[0][1] + p.y * m[1][1] + m[2][1];
    // Quotient rule for (x/w, y/w) by the source x and y.
    double dxdx = (m[0][0] * w - x * m[0][2]) / (w * w);
    double dxdy = (m[1][0] * w - x * m[1][2]) / (w * w);
    double dydx = (m[0][1] * w - y * m[0][2]) / (w * w);
    double dydy = (m[1][1] * w - y * m[1][2]) / (w * w);
    return {std::hypot(dxdx, dydx), std::hypot(dxdy, dydy)};
}

std::optional<std::array<ui::Point, 4>> mapCorners(const Homography& h, const ui::Rect& r) {
    const ui::Point corners[4] = {{r.minX(), r.minY()}, {r.maxX(), r.minY()}, {r.maxX(), r.maxY()}, {r.minX(), r.maxY()}};
    std::array<ui::Point, 4> out;
    for (int i = 0; i < 4; ++i) {
        auto p = h.map(corners[i]);
        if (!p) return std::nullopt;
        out[i] = *p;
    }
    return out;
}

std::optional<ui::Rect> mapBoundingBox(const Homography& h, const ui::Rect& r) {
    auto q = mapCorners(h, r);
    if (!q) return std::nullopt;
    // The corners are enough: the weight is linear, so being positive at all four makes it
    // positive throughout, and the image is the convex hull of the mapped corners.
    double x0 = q->at(0).x, x1 = x0, y0 = q->at(0).y, y1 = y0;
    for (const auto& p : *q) {
        x0 = std::min(x0, p.x);
        x1 = std::max(x1, p.x);
        y0 = std::min(y0, p.y);
        y1 = std::max(y1, p.y);
    }
    return ui::Rect(x0, y0, x1 - x0, y1 - y0);
}

}  // namespace render
