/*
 * Builds, combines, inverts and interpolates 4x4 matrices for row vectors, so translation sits in
 * the fourth row and the left factor of a product acts on a point first. The functions keep no
 * state between calls. Points go through a matrix with a divide by w and come back by solving the
 * plane mapping directly, without inverting the matrix. Interpolation takes both ends apart, mixes
 * the parts and multiplies them together again; if either end cannot be taken apart, the raw
 * entries are mixed.
 */
#include "platform/ui/Transform3D.h"

#include <algorithm>
#include <array>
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
    // Rodrigues' formula for row vectors. A quarter turn about z has c = 0 and s = 1, so m12 = 1,
    // m21 = -1 and (1, 0, 0) lands on (0, 1, 0).
    r.m11 = t * x * x + c;     r.m12 = t * x * y + s * z; r.m13 = t * x * z - s * y;
    r.m21 = t * x * y - s * z; r.m22 = t * y * y + c;     r.m23 = t * y * z + s * x;
    r.m31 = t * x * z + s * y; r.m32 = t * y * z - s * x; r.m33 = t * z * z + c;
    return r;
}

// Translation and scale touch only some rows of the product, so they are
// computed directly (same sums, same order as the full product).
Transform3D Transform3DTranslate(const Transform3D& t, double tx, double ty, double tz) {
    Transform3D r = t;
    // Tr differs from the identity only in its fourth row, so only that row of the product
    // changes. The offset passes through t: with t a scale by 2, tx = 10 gives m41 = 20.
    for (int j = 0; j < 4; ++j) r.at(3, j) = tx * t.at(0, j) + ty * t.at(1, j) + tz * t.at(2, j) + t.at(3, j);
    return r;
}

Transform3D Transform3DScale(const Transform3D& t, double sx, double sy, double sz) {
    Transform3D r = t;
    for (int j = 0; j < 4; ++j) {
        r.at(0, j) = sx * t.at(0, j);
        r.at(1, j) = sy * t.at(1, j);
        r.at(2, j) = sz * t.at(2, j);
    }
    return r;
}

Transform3D Transform3DRotate(const Transform3D& t, double angle, double x, double y, double z) {
    if (x == 0 && y == 0 && z == 0) return t;
    return multiply(Transform3DMakeRotation(angle, x, y, z), t);
}

Transform3D Transform3DConcat(const Transform3D& a, const Transform3D& b) { return multiply(a, b); }

// Gauss-Jordan elimination with partial pivoting.
std::optional<Transform3D> Transform3DInvert(const Transform3D& t) {
    // The left half starts as t, the right half as the identity; the steps that reduce the left to
    // the identity leave the inverse on the right.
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
        // No remaining row has a usable pivot. A NaN already in the pivot place is never displaced
        // by the comparison above, so it ends here too.
        if (std::fabs(a[pivot][col]) < 1e-300 || !std::isfinite(a[pivot][col])) return std::nullopt;
        if (pivot != col) std::swap(a[pivot], a[col]);
        // Copied first, because the loop overwrites a[col][col] with 1 on its way along the row.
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
    // z reaches w through m34: with m34 = -0.002, a point at z = 100 has w = 0.8, so x = 80 is
    // drawn at 100.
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
    // Multiplying out by w gives a·x + b·y = e and c·x + d·y = f; the third row drops out because
    // z is 0. With a scale of 2 and m41 = 10, p.x = 30 gives a = 2, e = 20 and x = 10.
    const double a = m.m11 - p.x * m.m14, b = m.m21 - p.x * m.m24, e = p.x * m.m44 - m.m41;
    const double c = m.m12 - p.y * m.m14, d = m.m22 - p.y * m.m24, f = p.y * m.m44 - m.m42;
    const double det = a * d - b * c;
    // Relative to the entries, so that a plane seen edge-on through rounding
    // (cos(pi/2) is not exactly 0) still counts as edge-on.
    const double largest = std::max({std::fabs(a), std::fabs(b), std::fabs(c), std::fabs(d)});
    const double magnitude = largest * largest;
    // A uniform scale of 1e-8 has det = 1e-16 and an equally small magnitude, so it passes. With
    // all four entries 0 both sides are 0, and <= catches that.
    if (!std::isfinite(det) || std::fabs(det) <= 1e-12 * magnitude) return std::nullopt;
    const Point q{(e * d - b * f) / det, (a * f - e * c) / det};
    const double w = q.x * m.m14 + q.y * m.m24 + m.m44;
    // Written as a negation so that a NaN w is refused as well.
    if (!(w > 0)) return std::nullopt;
    return q;
}

}  // namespace ui

// ---- interpolation by decomposition
//
// M (divided by m44) = [S·K·R 0; 0 1] · [I 0; t 1] · [I q; 0 qw]: a point is
// scaled, sheared, rotated, translated, then projected.

namespace ui {

namespace {

// The product of decompose() and the input of recompose(). Row i of the linear part is scale[i]
// times the sum of rotation row i and the sheared-in earlier rows, so a shear is relative to its
// own row's scale. decompose() gives a mirroring matrix three negative scales.
struct Parts {
    double scale[3];
    double shear[3];       // row 1 along row 0; row 2 along rows 0 and 1
    double quaternion[4];  // x, y, z, w
    double translate[3];
    double perspective[4];
};

using Row = std::array<double, 3>;

double dot(const Row& a, const Row& b) { return a[0] * b[0] + a[1] * b[1] + a[2] * b[2]; }
Row minus(const Row& a, const Row& b, double f) { return {a[0] - f * b[0], a[1] - f * b[1], a[2] - f * b[2]}; }
Row scaled(const Row& a, double f) { return {a[0] * f, a[1] * f, a[2] * f}; }
Row cross(const Row& a, const Row& b) {
    return {a[1] * b[2] - a[2] * b[1], a[2] * b[0] - a[0] * b[2], a[0] * b[1] - a[1] * b[0]};
}
double det3(const Row r[3]) { return dot(r[0], cross(r[1], r[2])); }

// The column-vector rotation matrix Q (R transposed) of a quaternion.
void rotationOf(const double q[4], double Q[3][3]) {
    // Assumes a unit quaternion, which slerp() delivers by normalising its result.
    const double x = q[0], y = q[1], z = q[2], w = q[3];
    Q[0][0] = 1 - 2 * (y * y + z * z); Q[0][1] = 2 * (x * y - z * w);     Q[0][2] = 2 * (x * z + y * w);
    Q[1][0] = 2 * (x * y + z * w);     Q[1][1] = 1 - 2 * (x * x + z * z); Q[1][2] = 2 * (y * z - x * w);
    Q[2][0] = 2 * (x * z - y * w);     Q[2][1] = 2 * (y * z + x * w);     Q[2][2] = 1 - 2 * (x * x + y * y);
}

void quaternionOf(const double Q[3][3], double q[4]) {
    const double trace = Q[0][0] + Q[1][1] + Q[2][2];
    // Each branch divides by s, four times one quaternion component, so it picks a component that
    // is not small. A positive trace means w > 0.5. A half turn about z has the diagonal (-1, -1,
    // 1): the last branch gets s = 4 and q = (0, 0, 1, 0).
    if (trace > 0) {
        const double s = std::sqrt(trace + 1) * 2;
        q[3] = s / 4; q[0] = (Q[2][1] - Q[1][2]) / s; q[1] = (Q[0][2] - Q[2][0]) / s; q[2] = (Q[1][0] - Q[0][1]) / s;
    } else if (Q[0][0] > Q[1][1] && Q[0][0] > Q[2][2]) {
        const double s = std::sqrt(1 + Q[0][0] - Q[1][1] - Q[2][2]) * 2;
        q[3] = (Q[2][1] - Q[1][2]) / s; q[0] = s / 4; q[1] = (Q[0][1] + Q[1][0]) / s; q[2] = (Q[0][2] + Q[2][0]) / s;
    } else if (Q[1][1] > Q[2][2]) {
        const double s = std::sqrt(1 + Q[1][1] - Q[0][0] - Q[2][2]) * 2;
        q[3] = (Q[0][2] - Q[2][0]) / s; q[0] = (Q[0][1] + Q[1][0]) / s; q[1] = s / 4; q[2] = (Q[1][2] + Q[2][1]) / s;
    } else {
        const double s = std::sqrt(1 + Q[2][2] - Q[0][0] - Q[1][1]) * 2;
        q[3] = (Q[1][0] - Q[0][1]) / s; q[0] = (Q[0][2] + Q[2][0]) / s; q[1] = (Q[1][2] + Q[2][1]) / s; q[2] = s / 4;
    }
}

std::optional<Parts> decompose(const Transform3D& matrix) {
    if (matrix.m44 == 0 || !std::isfinite(matrix.m44)) return std::nullopt;
    Transform3D m = matrix;
    // A factor common to all entries cancels in the divide by w, so projected points stay the same
    // while m44 becomes 1.
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 4; ++j) m.at(i, j) /= matrix.m44;
    Row rows[3] = {{m.m11, m.m12, m.m13}, {m.m21, m.m22, m.m23}, {m.m31, m.m32, m.m33}};
    const double det = det3(rows);
    // Apart from its sign the determinant is the product of the three scales, so past this test no
    // length divided by below is 0.
    if (std::fabs(det) < 1e-12 || !std::isfinite(det)) return std::nullopt;

    Parts parts{};
    // Perspective: q = A⁻¹ c solves A q = c (Cramer's rule), then qw = 1 - t·q.
    const Row c{m.m14, m.m24, m.m34};
    const Row t{m.m41, m.m42, m.m43};
    // Has to run while rows still holds the linear part; the Gram-Schmidt steps below overwrite
    // it.
    for (int k = 0; k < 3; ++k) {
        Row columns[3] = {{rows[0][0], rows[1][0], rows[2][0]}, {rows[0][1], rows[1][1], rows[2][1]},
                          {rows[0][2], rows[1][2], rows[2][2]}};
        columns[k] = c;
        parts.perspective[k] = det3(columns) / det;  // det of the transpose equals det
    }
    parts.perspective[3] = 1 - (t[0] * parts.perspective[0] + t[1] * parts.perspective[1] + t[2] * parts.perspective[2]);
    for (int k = 0; k < 3; ++k) parts.translate[k] = t[k];

    // Scale and shear by Gram-Schmidt over the rows.
    parts.scale[0] = std::sqrt(dot(rows[0], rows[0]));
    rows[0] = scaled(rows[0], 1 / parts.scale[0]);
    parts.shear[0] = dot(rows[0], rows[1]);
    rows[1] = minus(rows[1], rows[0], parts.shear[0]);
    parts.scale[1] = std::sqrt(dot(rows[1], rows[1]));
    rows[1] = scaled(rows[1], 1 / parts.scale[1]);
    // recompose() multiplies the whole row by its scale, shear included. Rows (2, 0, 0) and (3, 4,
    // 0) give shear 3 and scale 4, stored as 0.75; going back, 4 · (0.75, 1, 0) = (3, 4, 0).
    parts.shear[0] /= parts.scale[1];
    parts.shear[1] = dot(rows[0], rows[2]);
    rows[2] = minus(rows[2], rows[0], parts.shear[1]);
    parts.shear[2] = dot(rows[1], rows[2]);
    rows[2] = minus(rows[2], rows[1], parts.shear[2]);
    parts.scale[2] = std::sqrt(dot(rows[2], rows[2]));
    rows[2] = scaled(rows[2], 1 / parts.scale[2]);
    parts.shear[1] /= parts.scale[2];
    parts.shear[2] /= parts.scale[2];
    // A mirror goes into the scale so that the rest is a proper rotation.
    if (dot(rows[0], cross(rows[1], rows[2])) < 0)
        for (int i = 0; i < 3; ++i) {
            // Flipping scales and rows together leaves each product scale · row and the shears as
            // they were, while three flipped rows turn the determinant from -1 to 1.
            parts.scale[i] = -parts.scale[i];
            for (double& v : rows[i]) v = -v;
        }
    double Q[3][3];
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j) Q[i][j] = rows[j][i];
    quaternionOf(Q, parts.quaternion);
    return parts;
}

Transform3D recompose(const Parts& parts) {
    double Q[3][3];
    rotationOf(parts.quaternion, Q);
    Row rotation[3];
    for (int i = 0; i < 3; ++i) rotation[i] = {Q[0][i], Q[1][i], Q[2][i]};
    // Rows of S·K·R.
    Row linear[3] = {rotation[0], rotation[1], rotation[2]};
    linear[1] = minus(linear[1], rotation[0], -parts.shear[0]);
    linear[2] = minus(minus(linear[2], rotation[0], -parts.shear[1]), rotation[1], -parts.shear[2]);
    Transform3D m;
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j) m.at(i, j) = parts.scale[i] * linear[i][j];
    m.m41 = parts.translate[0];
    m.m42 = parts.translate[1];
    m.m43 = parts.translate[2];
    Transform3D projection;
    projection.m14 = parts.perspective[0];
    projection.m24 = parts.perspective[1];
    projection.m34 = parts.perspective[2];
    projection.m44 = parts.perspective[3];
    return multiply(m, projection);
}

void slerp(const double a[4], const double bIn[4], double p, double out[4]) {
    double b[4] = {bIn[0], bIn[1], bIn[2], bIn[3]};
    double cosine = a[0] * b[0] + a[1] * b[1] + a[2] * b[2] + a[3] * b[3];
    if (cosine < 0) {  // the same rotation the shorter way round
        for (double& v : b) v = -v;
        cosine = -cosine;
    }
    double wa = 1 - p, wb = p;
    // Close rotations have sin(theta) near 0, so they keep the linear weights, and the
    // normalisation below restores length 1. Halfway to a quarter turn, theta is 45 degrees and
    // both weights are about 0.541.
    if (cosine < 0.9995) {
        const double theta = std::acos(cosine), s = std::sin(theta);
        wa = std::sin((1 - p) * theta) / s;
        wb = std::sin(p * theta) / s;
    }
    double length = 0;
    for (int i = 0; i < 4; ++i) {
        out[i] = wa * a[i] + wb * b[i];
        length += out[i] * out[i];
    }
    length = std::sqrt(length);
    for (int i = 0; i < 4; ++i) out[i] /= length;
}

double lerp(double a, double b, double p) { return a + (b - a) * p; }

}  // namespace

Transform3D Transform3DInterpolate(const Transform3D& a, const Transform3D& b, double p) {
    // The ends are returned untouched, because taking them apart and multiplying again would bring
    // in rounding and the division by m44.
    if (p <= 0) return a;
    if (p >= 1) return b;
    const auto from = decompose(a), to = decompose(b);
    // One failed end is enough, since the parts of the other then have no counterpart.
    if (!from || !to) {
        Transform3D r;
        for (int i = 0; i < 4; ++i)
            for (int j = 0; j < 4; ++j) r.at(i, j) = lerp(a.at(i, j), b.at(i, j), p);
        return r;
    }
    Parts mid{};
    for (int i = 0; i < 3; ++i) {
        mid.scale[i] = lerp(from->scale[i], to->scale[i], p);
        mid.shear[i] = lerp(from->shear[i], to->shear[i], p);
        mid.translate[i] = lerp(from->translate[i], to->translate[i], p);
    }
    for (int i = 0; i < 4; ++i) mid.perspective[i] = lerp(from->perspective[i], to->perspective[i], p);
    // Mixing entries would collapse an item halfway through a half turn, as cos 0 and cos pi
    // average to 0; turning the quaternion keeps the rotation rows at unit length.
    slerp(from->quaternion, to->quaternion, p, mid.quaternion);
    return recompose(mid);
}

}  // namespace ui
