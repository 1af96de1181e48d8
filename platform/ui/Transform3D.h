// 4x4 transforms of layers. A point is the row vector (x, y, z, 1) multiplied
// on the right; m34 carries the perspective. The Translate/Scale/Rotate
// operations pre-multiply, so the newest operation acts on a point first.
#pragma once

#include "platform/ui/Geometry.h"

#include <optional>

namespace ui {

struct Transform3D {
    double m11 = 1, m12 = 0, m13 = 0, m14 = 0;
    double m21 = 0, m22 = 1, m23 = 0, m24 = 0;
    double m31 = 0, m32 = 0, m33 = 1, m34 = 0;
    double m41 = 0, m42 = 0, m43 = 0, m44 = 1;

    static Transform3D identity() { return {}; }
    static Transform3D zero();
    bool isZero() const;
    bool isIdentity() const;
    bool operator==(const Transform3D&) const = default;

    // Row-major element access, row and column 0..3.
    // Inline: matrix products in the carousel's step call this 128 times each.
    double at(int row, int column) const { return (&m11)[row * 4 + column]; }
    double& at(int row, int column) { return (&m11)[row * 4 + column]; }
};

struct Point3D {
    double x = 0, y = 0, z = 0;
    bool operator==(const Point3D&) const = default;
};

Transform3D Transform3DMakeTranslation(double tx, double ty, double tz);
Transform3D Transform3DMakeScale(double sx, double sy, double sz);
// Axis (x, y, z) is normalised; a zero axis gives the identity.
Transform3D Transform3DMakeRotation(double angle, double x, double y, double z);

// translate(T) = Tr · T, scale(T) = S · T, rotate(T) = R · T.
Transform3D Transform3DTranslate(const Transform3D& t, double tx, double ty, double tz);
Transform3D Transform3DScale(const Transform3D& t, double sx, double sy, double sz);
// A zero axis leaves t unchanged.
Transform3D Transform3DRotate(const Transform3D& t, double angle, double x, double y, double z);
// a · b: a acts on a point first, then b.
Transform3D Transform3DConcat(const Transform3D& a, const Transform3D& b);
// Nothing when the matrix is singular.
std::optional<Transform3D> Transform3DInvert(const Transform3D& t);
bool Transform3DIsIdentity(const Transform3D& t);

// The transform a fraction p (0..1) of the way from a to b: translation,
// scale, shear and perspective move linearly and the rotation turns along the
// shorter great arc, so an item keeps its size while it swings. Matrices that
// cannot be taken apart so (singular ones, m44 = 0) are mixed entry by entry.
// Exactly a at p <= 0 and b at p >= 1.
Transform3D Transform3DInterpolate(const Transform3D& a, const Transform3D& b, double p);

// (x, y, z, 1) · M divided by w. Nothing when w is 0 (the point goes to infinity).
std::optional<Point3D> Transform3DProjectPoint(const Transform3D& m, Point3D p);
// The point (x, y, 0) projected and flattened to the plane.
std::optional<Point> Transform3DProjectPoint(const Transform3D& m, Point p);
// The inverse of the flattened plane mapping: the point of the z = 0 plane that
// m draws at p. Nothing when the plane is seen edge-on there or m is singular
// in the plane.
std::optional<Point> Transform3DUnprojectPoint(const Transform3D& m, Point p);

}  // namespace ui
