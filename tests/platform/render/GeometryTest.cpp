// Projective geometry: the plane homography, perspective foreshortening, and
// no pixel outside a layer's projected quad.
#include "platform/render/Composite.h"
#include "platform/render/Compositor.h"
#include "platform/render/Homography.h"
#include "platform/ui/ImageView.h"
#include "tests/platform/render/RenderTestSupport.h"

#include <cairo.h>
#include <gtest/gtest.h>

#include <cmath>

using namespace render_test;

namespace {

// A point at depth z ends up with weight 1 - z / distance, so z = distance lies on the eye plane
// and anything deeper has a negative weight. The tests pass this as the base of further rotations
// and translations, which keeps the perspective the last step applied to a point.
ui::Transform3D withPerspective(double distance) {
    ui::Transform3D t;
    t.m34 = -1.0 / distance;
    return t;
}

TEST(render_Homography, MapsPlanePointsLikeTheFullTransform) {
    // The first two carry a perspective, so their weight varies across the plane; the third is a
    // plain scale and turn whose weight stays 1.
    const ui::Transform3D transforms[] = {
        ui::Transform3DRotate(withPerspective(500), M_PI / 3, 0, 1, 0),
        ui::Transform3DTranslate(ui::Transform3DRotate(withPerspective(300), 1.2, 1, 1, 0), 30, -20, 40),
        ui::Transform3DScale(ui::Transform3DMakeRotation(0.7, 0, 0, 1), 2, 0.5, 3),
    };
    for (const auto& t : transforms) {
        auto h = render::Homography::fromTransform(t);
        for (ui::Point p : {ui::Point{0, 0}, ui::Point{40, -25}, ui::Point{-60, 80}}) {
            auto expected = ui::Transform3DProjectPoint(t, p);
            auto mapped = h.map(p);
            // Both results are optional, and a failure here must end the test before they are
            // dereferenced below.
            ASSERT_TRUE(expected && mapped);
            EXPECT_NEAR(mapped->x, expected->x, 1e-9);
            EXPECT_NEAR(mapped->y, expected->y, 1e-9);
            // Going back through the inverse must return the starting point, which also shows that
            // none of these transforms is singular on the plane.
            auto back = h.inverse()->map(*mapped);
            EXPECT_NEAR(back->x, p.x, 1e-9);
            EXPECT_NEAR(back->y, p.y, 1e-9);
        }
    }
}

TEST(render_Homography, ThenAppliesTheFirstMappingFirst) {
    auto scale = render::Homography::toPixels({0, 0}, 2);
    auto shift = render::Homography::translation(10, 0);
    // Scaling first gives 1 * 2 + 10 = 12, while shifting first gives (1 + 10) * 2 = 22, so the
    // two expectations tell the orders apart.
    EXPECT_NEAR(scale.then(shift).map({1, 1})->x, 12, 1e-12);
    EXPECT_NEAR(shift.then(scale).map({1, 1})->x, 22, 1e-12);
}

TEST(render_Homography, PointsBehindTheEyeDoNotMap) {
    // Moving the plane to z = 200 under a distance of 100 gives every point the weight 1 - 200 /
    // 100 = -1. Dividing by it would still produce coordinates, so the mapping has to refuse by
    // looking at the sign.
    auto h = render::Homography::fromTransform(ui::Transform3DTranslate(withPerspective(100), 0, 0, 200));
    EXPECT_FALSE(h.map({0, 0}));
    EXPECT_FALSE(render::mapBoundingBox(h, {0, 0, 10, 10}));
}

// The quad a square's bounds land on in the root, predicted from its model transform.
std::array<ui::Point, 4> predictedQuad(const ui::View& view, double scale) {
    // The view must be a direct child of a root whose origin is (0, 0), because superview points
    // are taken as root points before they are scaled to pixels.
    auto h = render::Homography::fromTransform(view.transformToSuperview()).then(
        render::Homography::toPixels({0, 0}, scale));
    // The result is dereferenced unchecked, so each corner must lie in front of the eye. The tests
    // read the corners as top left, top right, bottom right, bottom left.
    return *render::mapCorners(h, view.bounds());
}

// Distance of a pixel centre outside a convex quad (negative inside).
double outsideDistance(const std::array<ui::Point, 4>& q, double px, double py) {
    // The shoelace sum is twice the signed area. Only its sign is used: it tells which way the
    // corners wind, and so which side of each edge is the inside.
    double area = 0;
    for (int i = 0; i < 4; ++i) area += q[i].x * q[(i + 1) % 4].y - q[(i + 1) % 4].x * q[i].y;
    double worst = -INFINITY;
    for (int i = 0; i < 4; ++i) {
        const auto &a = q[i], &b = q[(i + 1) % 4];
        // Dividing by the edge's length turns the cross product into a signed distance from the
        // edge's line, so no two neighbouring corners may coincide.
        double cross = ((b.x - a.x) * (py - a.y) - (b.y - a.y) * (px - a.x)) / std::hypot(b.x - a.x, b.y - a.y);
        // The largest of the four distances decides. For the square (0,0) to (10,10) and the point
        // (12, 5), the right edge gives a cross of -20 / 10 = -2, which is negated to 2. Beyond a
        // corner this understates the true distance, because it measures to lines and not to the
        // corner itself.
        worst = std::max(worst, area > 0 ? -cross : cross);
    }
    return worst;
}

TEST(render_Perspective, RotatedSquareIsForeshortenedAsTheHomographyPredicts) {
    auto root = ui::View::make({0, 0, 200, 200});
    auto square = solidView({50, 50, 100, 100}, red());
    square->setTransform(ui::Transform3DRotate(withPerspective(500), M_PI / 3, 0, 1, 0));
    root->addSubview(square);
    auto image = render::renderToImage(*root, 0, 1.0);
    keepForReview(*image, "rotated_square");

    auto quad = predictedQuad(*square, 1.0);
    // The quad's left side runs through corners 0 and 3 and its right side through 1 and 2; the
    // outermost of each pair bounds the drawn box.
    double minX = std::min({quad[0].x, quad[3].x}), maxX = std::max({quad[1].x, quad[2].x});
    PixelRect box = drawnBox(*image);
    EXPECT_NEAR(box.x1 - box.x0, maxX - minX, 1.0);
    EXPECT_LT(maxX - minX, 60);  // cos 60° halves the width, perspective changes it a little more

    // The edge turned toward the viewer (left, as +x turns away) is taller than the far one.
    auto columnHeight = [&](int x) {
        // Counting only pixels more than half opaque keeps faint antialiased ends from lengthening
        // the column.
        return countPixels(*image, [x](int px, int, std::uint32_t p) { return px == x && alphaOf(p) > 127; });
    };
    double nearHeight = quad[3].y - quad[0].y, farHeight = quad[2].y - quad[1].y;
    EXPECT_GT(nearHeight, farHeight);
    // One column in from each side is measured, since the outermost ones may be only partly
    // covered. As x1 is exclusive, the last column is x1 - 1 and its inner neighbour x1 - 2.
    EXPECT_NEAR(columnHeight(box.x0 + 1), nearHeight, 2.0);
    EXPECT_NEAR(columnHeight(box.x1 - 2), farHeight, 2.0);
}

struct StrayCase {
    // Becomes the suffix of the generated test's name, so it must be unique and hold only letters,
    // digits and underscores.
    const char* name;
    ui::Rect frame;
    ui::Transform3D transform;
};

class render_NoStrayPixels : public ::testing::TestWithParam<StrayCase> {};

TEST_P(render_NoStrayPixels, OutsideTheProjectedQuad) {
    const auto& c = GetParam();
    // Two pixels per point, so the 200 x 120 root becomes 400 x 240 pixels and the predicted quad
    // has to use the same factor.
    const double scale = 2.0;
    auto root = ui::View::make({0, 0, 200, 120});
    auto square = solidView(c.frame, blue());
    square->setTransform(c.transform);
    root->addSubview(square);
    auto image = render::renderToImage(*root, 0, scale);

    auto quad = predictedQuad(*square, scale);
    // Starting from infinities lets the first corner set all four limits.
    double x0 = INFINITY, y0 = INFINITY, x1 = -INFINITY, y1 = -INFINITY;
    for (const auto& p : quad) x0 = std::min(x0, p.x), y0 = std::min(y0, p.y), x1 = std::max(x1, p.x), y1 = std::max(y1, p.y);
    int drawn = countPixels(*image, [](int, int, std::uint32_t p) { return alphaOf(p) != 0; });
    // Counts pixels whose whole square lies more than one pixel beyond the quad's bounding box.
    // This catches spill past the sharp corners of a thin quad, where the distance to the edge
    // lines stays small.
    int outsideBox = countPixels(*image, [&](int x, int y, std::uint32_t p) {
        return alphaOf(p) != 0 && (x + 1 < x0 - 1 || x > x1 + 1 || y + 1 < y0 - 1 || y > y1 + 1);
    });
    // Tests pixel centres against the slanted edges themselves; the one pixel of slack leaves room
    // for antialiasing.
    int outsideQuad = countPixels(*image, [&](int x, int y, std::uint32_t p) {
        return alphaOf(p) != 0 && outsideDistance(quad, x + 0.5, y + 0.5) > 1.0;
    });
    // An empty image would satisfy both stray counts, so something must have been drawn.
    EXPECT_GT(drawn, 0);
    EXPECT_EQ(outsideBox, 0);
    EXPECT_EQ(outsideQuad, 0);
}

// The turns of 1.5 radians are about 86 degrees and leave only a sliver to draw. In the case close
// to the eye, z = 300 under a distance of 500 gives the centre a weight of 0.4 and so magnifies it
// 2.5 times. A new case must keep all its corners in front of the eye, or predictedQuad has
// nothing to return.
INSTANTIATE_TEST_SUITE_P(render_Transforms, render_NoStrayPixels,
    ::testing::Values(
        StrayCase{"rotated_60_about_y", {50, 10, 100, 100}, ui::Transform3DRotate(withPerspective(500), M_PI / 3, 0, 1, 0)},
        StrayCase{"nearly_edge_on", {50, 10, 100, 100}, ui::Transform3DRotate(withPerspective(500), 1.5, 0, 1, 0)},
        StrayCase{"nearly_edge_on_other_way", {50, 10, 100, 100}, ui::Transform3DRotate(withPerspective(300), -1.5, 0, 1, 0)},
        StrayCase{"tilted_about_x", {50, 10, 100, 100}, ui::Transform3DRotate(withPerspective(400), 1.2, 1, 0, 0)},
        StrayCase{"skew_axis", {50, 10, 100, 100}, ui::Transform3DRotate(withPerspective(250), 1.3, 1, 1, 0.3)},
        // Partly off the left and top edges: the target's first pixels map to negative source coordinates.
        StrayCase{"off_the_left_edge", {-60, 10, 100, 100}, ui::Transform3DRotate(withPerspective(500), 0.9, 0, 1, 0)},
        StrayCase{"off_the_top_left", {-40, -50, 100, 100}, ui::Transform3DRotate(withPerspective(200), -1.1, 1, 1, 0)},
        StrayCase{"close_to_the_eye", {50, 10, 100, 100},
                  ui::Transform3DRotate(ui::Transform3DTranslate(withPerspective(500), 0, 0, 300), 0.8, 0, 1, 0)},
        StrayCase{"cover_flow_side_item", {120, 20, 60, 60},
                  ui::Transform3DRotate(ui::Transform3DTranslate(withPerspective(500), 40, 0, -30), -0.9 * M_PI / 2, 0, 1, 0)}),
    [](const auto& info) { return std::string(info.param.name); });

// The same guarantee for the compositing primitive with a source image
// that has no transparent border of its own.
TEST(render_Composite, ImageSourceLeavesNothingOutsideItsQuad) {
    render::Canvas source(80, 80);
    // Opaque right up to the border pixels, so the soft edge has to come from the compositing. The
    // single fill relies on the rows following each other without padding.
    std::fill_n(reinterpret_cast<std::uint32_t*>(source.image()->data()), 80 * 80, 0xff00ff00u);
    render::Canvas target(300, 200);
    // The turn is about the source's own left edge, x = 0, as there is no layer centre to turn
    // about here. The translation comes after the projection and moves the finished quad into the
    // target.
    auto h = render::Homography::fromTransform(ui::Transform3DRotate(withPerspective(150), -1.4, 0, 1, 0))
                 .then(render::Homography::translation(60, 60));
    render::composite({source.pixman(), 80, 80, {0, 0, 80, 80}}, target, h, 1.0);
    auto quad = *render::mapCorners(h, {0, 0, 80, 80});
    EXPECT_GT(countPixels(*target.image(), [](int, int, std::uint32_t p) { return alphaOf(p) != 0; }), 0);
    EXPECT_EQ(countPixels(*target.image(), [&](int x, int y, std::uint32_t p) {
                  return alphaOf(p) != 0 && outsideDistance(quad, x + 0.5, y + 0.5) > 1.0;
              }),
              0);
}

TEST(render_Visibility, SingleSidedLayersTurnedAwayAreNotDrawn) {
    // The double-sided round is the control: it shows that the same geometry is visible when back
    // faces are allowed.
    for (bool doubleSided : {true, false}) {
        auto root = ui::View::make({0, 0, 100, 100});
        auto square = solidView({20, 20, 60, 60}, red());
        square->layer().setDoubleSided(doubleSided);
        // 2.8 radians is about 160 degrees, past the quarter turn, so the square shows its back.
        square->setTransform(ui::Transform3DRotate(withPerspective(500), 2.8, 0, 1, 0));
        root->addSubview(square);
        EXPECT_EQ(drawnBox(*render::renderToImage(*root, 0, 1.0)).empty(), !doubleSided) << doubleSided;
    }
}

TEST(render_Visibility, LayersReachingBehindTheEyeAreNotDrawn) {
    auto root = ui::View::make({0, 0, 100, 100});
    auto square = solidView({20, 20, 60, 60}, red());
    // The whole square sits at z = 150 with the eye at 100, giving a weight of 1 - 1.5 = -0.5
    // everywhere.
    square->setTransform(ui::Transform3DTranslate(withPerspective(100), 0, 0, 150));
    root->addSubview(square);
    EXPECT_TRUE(drawnBox(*render::renderToImage(*root, 0, 1.0)).empty());
}

TEST(render_Perspective, ImageSquareKeepsItsArtwork) {
    // A quartered image: the quarters must stay in their corners of the quad.
    auto art = ui::Image::draw({40, 40}, 2, [](cairo_t* cr) {
        // The colours follow the index below, where i % 2 picks the column and i / 2 the row: red
        // and green on top, blue and yellow beneath.
        const double colours[4][3] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}, {1, 1, 0}};
        for (int i = 0; i < 4; ++i) {
            cairo_set_source_rgb(cr, colours[i][0], colours[i][1], colours[i][2]);
            cairo_rectangle(cr, (i % 2) * 20, (i / 2) * 20, 20, 20);
            cairo_fill(cr);
        }
    });
    auto root = ui::View::make({0, 0, 160, 120});
    auto imageView = std::make_shared<ui::ImageView>(ui::Rect{30, 10, 100, 100});
    imageView->setImage(art);
    imageView->setTransform(ui::Transform3DRotate(withPerspective(400), -M_PI / 4, 0, 1, 0));
    root->addSubview(imageView);
    auto image = render::renderToImage(*root, 0, 2.0);
    keepForReview(*image, "rotated_image_square");
    auto quad = predictedQuad(*imageView, 2.0);
    // This is not the exact projection of (u, v), because perspective shifts points within the
    // quad. Probing at 0.2 and 0.8 stays far enough from the quarter borders for that not to
    // matter.
    auto inside = [&](double u, double v) {  // bilinear point of the quad at (u, v) in 0..1
        double x = (1 - v) * ((1 - u) * quad[0].x + u * quad[1].x) + v * ((1 - u) * quad[3].x + u * quad[2].x);
        double y = (1 - v) * ((1 - u) * quad[0].y + u * quad[1].y) + v * ((1 - u) * quad[3].y + u * quad[2].y);
        return image->pixel(int(x), int(y));
    };
    // Exact values can be expected because the filter finds a single colour all around each probe.
    EXPECT_EQ(inside(0.2, 0.2), 0xffff0000u);
    EXPECT_EQ(inside(0.8, 0.2), 0xff00ff00u);
    EXPECT_EQ(inside(0.2, 0.8), 0xff0000ffu);
    EXPECT_EQ(inside(0.8, 0.8), 0xffffff00u);
}

}  // namespace
