/*
 * Checks the 3D transform functions numerically, either by sending chosen points through a matrix
 * or by comparing matrices entry by entry. Points behave as row vectors, so an operation added to
 * an existing transform acts on the point before those already there. Perspective comes from
 * setting m34 on an otherwise identity matrix, which changes the w that x and y are divided by.
 * Projection, inversion and unprojection return optionals, and the tests cover inputs where no
 * result exists as well as ordinary ones.
 */
#include "TransformExpect.h"
#include "platform/ui/Transform3D.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

using namespace ui;

namespace {

constexpr double pi = std::numbers::pi;

// The leading :: is needed: inside this namespace the plain name would find this two-argument
// overload and never reach the header's function.
void expectNear(const Transform3D& a, const Transform3D& b) { ::expectNear(a, b, 1e-12); }

// Dereferences the optional without a check, so use it only for points that do project.
Point3D project(const Transform3D& m, Point3D p) { return *Transform3DProjectPoint(m, p); }

}  // namespace

TEST(ui_Transform3D, NewestOperationActsOnThePointFirst) {
    // translate, then rotate: the rotation acts first, then the translation.
    Transform3D t = Transform3DRotate(Transform3DTranslate(Transform3D::identity(), 10, 0, 0), pi / 2, 0, 0, 1);
    // (1, 0, 0) turns to (0, 1, 0) and then moves by 10, giving (10, 1, 0).
    Point3D p = project(t, {1, 0, 0});
    EXPECT_NEAR(p.x, 10, 1e-12);
    EXPECT_NEAR(p.y, 1, 1e-12);

    // rotate, then translate: the point moves first, then turns about the origin.
    Transform3D u = Transform3DTranslate(Transform3DRotate(Transform3D::identity(), pi / 2, 0, 0, 1), 10, 0, 0);
    // Here (1, 0, 0) moves to (11, 0, 0) first, and the quarter turn carries it to (0, 11, 0).
    p = project(u, {1, 0, 0});
    EXPECT_NEAR(p.x, 0, 1e-12);
    EXPECT_NEAR(p.y, 11, 1e-12);

    // scale then translate: translation in scaled units.
    Transform3D s = Transform3DTranslate(Transform3DScale(Transform3D::identity(), 2, 3, 1), 5, 5, 0);
    EXPECT_EQ(project(s, {0, 0, 0}), (Point3D{10, 15, 0}));
}

TEST(ui_Transform3D, RotationRowsForAnUnnormalisedAxis) {
    const double c = std::cos(pi / 3), s = std::sin(pi / 3);
    Transform3D expected;
    expected.m11 = c;  expected.m13 = -s;
    expected.m31 = s;  expected.m33 = c;
    // The axis has length 2, so these entries only come out right if it is normalised first.
    expectNear(Transform3DMakeRotation(pi / 3, 0, 2, 0), expected);

    // A general axis against the row formula written out by hand.
    const double x = 1 / std::sqrt(3.0), t = 1 - c;
    // Each component of the normalised axis is 1 / sqrt(3), so x stands for all three and every
    // product of two components is x * x.
    Transform3D general = Transform3DMakeRotation(pi / 3, 1, 1, 1);
    EXPECT_NEAR(general.m11, t * x * x + c, 1e-12);
    EXPECT_NEAR(general.m12, t * x * x + s * x, 1e-12);
    EXPECT_NEAR(general.m13, t * x * x - s * x, 1e-12);
    EXPECT_NEAR(general.m21, t * x * x - s * x, 1e-12);
    EXPECT_NEAR(general.m32, t * x * x - s * x, 1e-12);
    EXPECT_EQ(general.m44, 1);
}

TEST(ui_Transform3D, ZeroAxisLeavesTheTransformUnchanged) {
    const Transform3D t = Transform3DTranslate(Transform3DMakeScale(2, 2, 2), 3, 4, 5);
    // An axis of length zero has no direction, and normalising it would divide by zero.
    EXPECT_EQ(Transform3DRotate(t, 1.0, 0, 0, 0), t);
    EXPECT_TRUE(Transform3DMakeRotation(1.0, 0, 0, 0).isIdentity());
}

TEST(ui_Transform3D, ConcatAppliesTheLeftOperandFirst) {
    const Transform3D a = Transform3DMakeTranslation(1, 2, 3), b = Transform3DMakeScale(2, 2, 2);
    // The origin moves to (1, 2, 3) and is then doubled. In the other order the scale leaves the
    // origin alone and only the move shows.
    EXPECT_EQ(project(Transform3DConcat(a, b), {0, 0, 0}), (Point3D{2, 4, 6}));
    EXPECT_EQ(project(Transform3DConcat(b, a), {0, 0, 0}), (Point3D{1, 2, 3}));
}

TEST(ui_Transform3D, PerspectiveGrowsPointsTowardTheViewer) {
    Transform3D t;
    // A point's w becomes 1 - z / 500, so at z = 100 x is 50 / 0.8 = 62.5.
    t.m34 = -1.0 / 500;
    EXPECT_DOUBLE_EQ(project(t, {50, 0, 100}).x, 62.5);        // w = 0.8
    EXPECT_DOUBLE_EQ(project(t, {50, 0, -100}).x, 50 / 1.2);   // w = 1.2
    EXPECT_EQ(project(t, {50, 20, 0}), (Point3D{50, 20, 0}));  // the z = 0 plane is unchanged
    EXPECT_FALSE(Transform3DProjectPoint(t, Point3D{1, 1, 500}).has_value());  // at the eye: w = 0
}

TEST(ui_Transform3D, InvertComposites) {
    Transform3D t = Transform3D::identity();
    // Set before the other operations, so the perspective acts on a point last.
    t.m34 = -0.002;
    t = Transform3DTranslate(t, 30, -20, 5);
    t = Transform3DRotate(t, 0.7, 0.3, 1, 0.2);
    t = Transform3DScale(t, 1.5, 0.5, 2);
    const auto inverse = Transform3DInvert(t);
    ASSERT_TRUE(inverse);
    expectNear(Transform3DConcat(t, *inverse), Transform3D::identity(), 1e-12);
    expectNear(Transform3DConcat(*inverse, t), Transform3D::identity(), 1e-12);
    expectNear(*Transform3DInvert(Transform3DMakeTranslation(3, 4, 5)), Transform3DMakeTranslation(-3, -4, -5));
}

TEST(ui_Transform3D, SingularMatricesHaveNoInverse) {
    EXPECT_FALSE(Transform3DInvert(Transform3D::zero()));
    // A zero scale flattens y, and no matrix can bring it back.
    EXPECT_FALSE(Transform3DInvert(Transform3DMakeScale(1, 0, 1)));
    EXPECT_TRUE(Transform3D::zero().isZero());
    EXPECT_FALSE(Transform3D::identity().isZero());
}

TEST(ui_Transform3D, UnprojectUndoesThePlaneMapping) {
    Transform3D t;
    t.m34 = -1.0 / 400;
    t = Transform3DRotate(t, pi / 3, 0, 1, 0);
    t = Transform3DRotate(t, 0.4, 1, 0, 0);
    t = Transform3DTranslate(t, 12, -7, 0);
    for (Point p : {Point{0, 0}, Point{40, -30}, Point{-55, 20}}) {
        const Point drawn = *Transform3DProjectPoint(t, p);
        const auto back = Transform3DUnprojectPoint(t, drawn);
        ASSERT_TRUE(back);
        EXPECT_NEAR(back->x, p.x, 1e-9);
        EXPECT_NEAR(back->y, p.y, 1e-9);
    }
}

TEST(ui_Transform3D, EdgeOnAndBehindTheViewerCannotBeUnprojected) {
    // In doubles cos(pi / 2) is about 6e-17, not 0, so detecting an edge-on plane needs a
    // tolerance.
    EXPECT_FALSE(Transform3DUnprojectPoint(Transform3DMakeRotation(pi / 2, 0, 1, 0), Point{0, 0}));
    EXPECT_FALSE(Transform3DUnprojectPoint(Transform3DMakeScale(0, 1, 1), Point{0, 0}));
    // A plane turned steeply toward the eye: points drawn past its horizon lie behind the viewer.
    Transform3D t;
    t.m34 = -1.0 / 100;
    t = Transform3DRotate(t, 1.4, 0, 1, 0);
    // Local x is drawn at 0.17x / (1 + 0.00985x), which levels off near 17.2 as x grows. Solving
    // for 400 gives x of about -106, where w is about -0.045, behind the eye.
    EXPECT_FALSE(Transform3DUnprojectPoint(t, Point{400, 0}));
}

TEST(ui_Transform3D, InterpolationTurnsInsteadOfShrinking) {
    struct Case {
        const char* name;
        Transform3D from, to, expectedMiddle;
    };
    Transform3D perspective;
    perspective.m34 = -0.002;
    // Averaging entries for the quarter turn would give rows of length 0.71, a shrunken picture
    // halfway. The expected middle is a true 45 degree turn.
    const Case cases[] = {
        {"scale", Transform3DMakeScale(2, 2, 1), Transform3DMakeScale(4, 1, 1), Transform3DMakeScale(3, 1.5, 1)},
        {"quarter turn", Transform3D::identity(), Transform3DMakeRotation(pi / 2, 0, 0, 1),
         Transform3DMakeRotation(pi / 4, 0, 0, 1)},
        {"turn with perspective and offset",
         Transform3DRotate(Transform3DTranslate(perspective, 10, 0, 0), 0.4, 0, 1, 0),
         Transform3DRotate(Transform3DTranslate(perspective, 30, 0, 0), 1.2, 0, 1, 0),
         Transform3DRotate(Transform3DTranslate(perspective, 20, 0, 0), 0.8, 0, 1, 0)},
        {"mirror", Transform3DMakeScale(-1, 1, 1), Transform3DMakeScale(-3, 1, 1), Transform3DMakeScale(-2, 1, 1)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        expectNear(Transform3DInterpolate(c.from, c.to, 0.5), c.expectedMiddle, 1e-9);
        // The ends are compared exactly, so they must not pick up rounding from taking the
        // matrices apart and rebuilding them.
        EXPECT_EQ(Transform3DInterpolate(c.from, c.to, 0), c.from);
        EXPECT_EQ(Transform3DInterpolate(c.from, c.to, 1), c.to);
    }
}

TEST(ui_Transform3D, SingularTransformsInterpolateEntryByEntry) {
    Transform3D expected = Transform3D::zero();
    expected.m11 = expected.m22 = expected.m33 = 1;
    // Halfway between the zero matrix's 0 and the scale's 1; the diagonal entries above are
    // halfway between 0 and 2.
    expected.m44 = 0.5;
    expectNear(Transform3DInterpolate(Transform3D::zero(), Transform3DMakeScale(2, 2, 2), 0.5), expected);
}
