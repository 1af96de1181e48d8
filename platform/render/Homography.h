// Plane-to-plane projective mappings (3x3, row-vector convention like the
// layer transforms): how a layer's flat plane lands on the plane it is drawn
// into.
#pragma once

#include "platform/ui/Geometry.h"
#include "platform/ui/Transform3D.h"

#include <array>
#include <optional>

namespace render {

// [x y 1] · m = [X Y W]; the mapped point is (X/W, Y/W). The identity by default.
struct Homography {
    std::array<std::array<double, 3>, 3> m{{{1, 0, 0}, {0, 1, 0}, {0, 0, 1}}};
    bool operator==(const Homography&) const = default;

    // Points with z = 0: rows and columns 1, 2 and 4 of the 4x4.
    static Homography fromTransform(const ui::Transform3D& t);
    // p -> (p - origin) * scale, per axis with two scales.
    static Homography toPixels(ui::Point origin, double scale) { return toPixels(origin, scale, scale); }
    static Homography toPixels(ui::Point origin, double scaleX, double scaleY);
    static Homography translation(double tx, double ty);

    // This mapping first, then `next`.
    Homography then(const Homography& next) const;
    std::optional<Homography> inverse() const;

    // The homogeneous weight of a point; the point is in front of the eye when it is positive.
    double weight(ui::Point p) const { return p.x * m[0][2] + p.y * m[1][2] + m[2][2]; }
    // Nothing for points at or behind the eye plane.
    std::optional<ui::Point> map(ui::Point p) const;

    // No perspective, and in front of the eye.
    bool isAffine() const { return m[0][2] == 0 && m[1][2] == 0 && m[2][2] > 0; }
    // Affine without rotation or shear: cairo can draw through it directly.
    bool isAxisAligned() const { return isAffine() && m[0][1] == 0 && m[1][0] == 0; }
    // Magnification along each source axis at a point: how many target
    // units one source unit along x (width) and along y (height) covers
    // there; zero at or behind the eye.
    ui::Size axisMagnificationAt(ui::Point p) const;
};

// The four corners of a rectangle mapped in order (top-left, top-right,
// bottom-right, bottom-left); nothing when a corner is at or behind the eye.
std::optional<std::array<ui::Point, 4>> mapCorners(const Homography& h, const ui::Rect& r);
// The bounding box of the mapped rectangle, or nothing as above.
std::optional<ui::Rect> mapBoundingBox(const Homography& h, const ui::Rect& r);

}  // namespace render
