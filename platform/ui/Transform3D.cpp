#include "platform/ui/Transform3D.h"

#include <cmath>
#include <utility>

namespace ui {

namespace {

Transform3D multiply(const Transform3D& a, const Transform3D& b) {
    Transform3D r;
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 4; ++j) {
            double sum = 0;
            for (int k = 0; k < 4; ++k) sum += a.at(i, k) * b.at(k, j);
            r.at(i, j) = sum;
        }
    return r;
}

}  // namespace

Transform3D Transform3D::zero() {
    Transform3D t;
    t.m11 = t.m22 = t.m33 = t.m44 = 0;
    return t;
}

bool Transform3D::isZero() const { return *this == zero(); }
bool Transform3D::isIdentity() const { return *this == identity(); }

double Transform3D::at(int row, int column) const { return (&m11)[row * 4 + column]; }
double& Transform3D::at(int row, int column) { return (&m11)[row * 4 + column]; }

Transform3D Transform3DMakeTranslation(double tx, double ty, double tz) {
    Transform3D t;
    t.m41 = tx;
    t.m42 = ty;
    t.m43 = tz;
    return t;
}

Transform3D Transform3DMakeScale(double sx, double sy, double sz) {
    Transform3D t;
    t.m11 = sx;
    t.m22 = sy;
    t.m33 = sz;
    return t;
}

Transform3D Transform3DMakeRotation(double angle, double x, double y, double z) {
    const double length = std::sqrt(x * x + y * y + z * z);
    if (length == 0) return Transform3D::identity();
    x /= length;
    y /= length;
    z /= length;
    const double c = std::cos(angle), s = std::sin(angle), t = 1 - c;
    Transform3D r;
    r.m11 = t * x * x + c;     r.m12 = t * x * y + s * z; r.m13 = t * x * z - s * y;
    r.m21 = t * x * y - s * z; r.m22 = t * y * y + c;     r.m23 = t * y * z + s * x;
    r.m31 = t * x * z + s * y; r.m32 = t * y * z - s * x; r.m33 = t * z * z + c;
    return r;
}

Transform3D Transform3DTranslate(const Transform3D& t, double tx, double ty, double tz) {
    return multiply(Transform3DMakeTranslation(tx, ty, tz), t);
}

Transform3D Transform3DScale(const Transform3D& t, double sx, double sy, double sz) {
    return multiply(Transform3DMakeScale(sx, sy, sz), t);
}

Transform3D Transform3DRotate(const Transform3D& t, double angle, double x, double y, double z) {
    if (x == 0 && y == 0 && z == 0) return t;
    return multiply(Transform3DMakeRotation(angle, x, y, z), t);
}

Transform3D Transform3DConcat(const Transform3D& a, const Transform3D& b) { return multiply(a, b); }

// Gauss-Jordan elimination with partial pivoting.
std::optional<Transform3D> Transform3DInvert(const Transform3D& t) {
    double a[4][8];
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 4; ++j) {
            a[i][j] = t.at(i, j);
            a[i][j + 4] = i == j ? 1 : 0;
        }
    for (int col = 0; col < 4; ++col) {
        int pivot = col;
        for (int row = col + 1; row < 4; ++row)
            if (std::fabs(a[row][col]) > std::fabs(a[pivot][col])) pivot = row;
        if (std::fabs(a[pivot][col]) < 1e-300 || !std::isfinite(a[pivot][col])) return std::nullopt;
        if (pivot != col) std::swap(a[pivot], a[col]);
        const double p = a[col][col];
        for (double& v : a[col]) v /= p;
        for (int row = 0; row < 4; ++row) {
            if (row == col || a[row][col] == 0) continue;
            const double f = a[row][col];
            for (int j = 0; j < 8; ++j) a[row][j] -= f * a[col][j];
        }
    }
    Transform3D r;
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 4; ++j) r.at(i, j) = a[i][j + 4];
    return r;
}

bool Transform3DIsIdentity(const Transform3D& t) { return t.isIdentity(); }

std::optional<Point3D> Transform3DProjectPoint(const Transform3D& m, Point3D p) {
    const double x = p.x * m.m11 + p.y * m.m21 + p.z * m.m31 + m.m41;
    const double y = p.x * m.m12 + p.y * m.m22 + p.z * m.m32 + m.m42;
    const double z = p.x * m.m13 + p.y * m.m23 + p.z * m.m33 + m.m43;
    const double w = p.x * m.m14 + p.y * m.m24 + p.z * m.m34 + m.m44;
    if (w == 0) return std::nullopt;
    return Point3D{x / w, y / w, z / w};
}

std::optional<Point> Transform3DProjectPoint(const Transform3D& m, Point p) {
    const auto q = Transform3DProjectPoint(m, Point3D{p.x, p.y, 0});
    if (!q) return std::nullopt;
    return Point{q->x, q->y};
}

// Solves X = x'/w, Y = y'/w for the plane point (x, y); the plane point must
// lie in front of the viewer (w > 0).
std::optional<Point> Transform3DUnprojectPoint(const Transform3D& m, Point p) {
    const double a = m.m11 - p.x * m.m14, b = m.m21 - p.x * m.m24, e = p.x * m.m44 - m.m41;
    const double c = m.m12 - p.y * m.m14, d = m.m22 - p.y * m.m24, f = p.y * m.m44 - m.m42;
    const double det = a * d - b * c;
    if (det == 0 || !std::isfinite(det)) return std::nullopt;
    const Point q{(e * d - b * f) / det, (a * f - e * c) / det};
    const double w = q.x * m.m14 + q.y * m.m24 + m.m44;
    if (!(w > 0)) return std::nullopt;
    return q;
}

}  // namespace ui
