// Placement, visibility, opacity, clipping, order and presentation values.
#include "platform/render/Compositor.h"
#include "platform/foundation/RunLoop.h"
#include "platform/render/Text.h"
#include "platform/ui/Label.h"
#include "tests/platform/render/RenderTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>

using namespace render_test;

namespace {

// Has no background, so any pixel that no subview covers stays 0. The tests rely on this to tell
// drawn pixels from untouched ones.
ui::View::Ptr transparentRoot(double w = 100, double h = 100) { return ui::View::make({0, 0, w, h}); }

// The frame is in points as x, y, width, height. The expected box is in pixels after scaling, as
// left, top, right, bottom, with right and bottom exclusive.
struct PlacementCase {
    const char* name;
    ui::Rect frame;
    ui::Transform3D transform;
    double scale;
    PixelRect expected;
};

class render_Placement : public ::testing::TestWithParam<PlacementCase> {};

TEST_P(render_Placement, SolidSquareCoversExactlyItsPixels) {
    const auto& c = GetParam();
    auto root = transparentRoot();
    auto square = solidView(c.frame, red());
    // The transform acts about the view's centre, which the frame has already fixed.
    square->setTransform(c.transform);
    root->addSubview(square);
    auto image = render::renderToImage(*root, 0, c.scale);
    // Checked first, because the pixel count below would mean little on an image of another size.
    ASSERT_EQ(image->pixelWidth(), int(100 * c.scale));
    int wrong = countPixels(*image, [&](int x, int y, std::uint32_t p) {
        // Pixels are compared exactly, as alpha, red, green, blue from the top byte down. That
        // works because every expected edge falls on a whole pixel; a case with a fractional edge
        // would fail on its blended border.
        return p != (c.expected.contains(x, y) ? 0xffff0000u : 0u);
    });
    EXPECT_EQ(wrong, 0) << "drawn box " << drawnBox(*image) << ", expected " << c.expected;
}

// For scaled_about_centre the centre is (50, 50) and the half size 10 becomes 20 across and 15
// down, giving 30 to 70 by 35 to 65. For translated_then_scaled the move is doubled as well: the
// centre goes to x 70, and the box 50 to 90 becomes 100 to 180 at scale 2.
INSTANTIATE_TEST_SUITE_P(render_Squares, render_Placement,
    ::testing::Values(
        PlacementCase{"identity", {10, 20, 30, 40}, {}, 1.0, {10, 20, 40, 60}},
        PlacementCase{"identity_at_2x", {10, 20, 30, 40}, {}, 2.0, {20, 40, 80, 120}},
        PlacementCase{"translated", {10, 20, 30, 40}, ui::Transform3DMakeTranslation(15, -5, 0), 1.0, {25, 15, 55, 55}},
        PlacementCase{"scaled_about_centre", {40, 40, 20, 20}, ui::Transform3DMakeScale(2, 1.5, 1), 1.0, {30, 35, 70, 65}},
        // The newest operation acts first: moved by 10, then doubled about the centre.
        PlacementCase{"translated_then_scaled", {40, 40, 20, 20},
                      ui::Transform3DTranslate(ui::Transform3DMakeScale(2, 2, 1), 10, 0, 0), 2.0,
                      {100, 60, 180, 140}},
        PlacementCase{"partly_outside", {-10, 90, 30, 30}, {}, 1.0, {0, 90, 20, 100}}),
    [](const auto& info) { return std::string(info.param.name); });

// Each case switches off one thing, so a failure names the single property that did not suppress
// drawing.
struct HiddenCase {
    const char* name;
    bool hideParent, hideChild;
    float parentAlpha, childAlpha;
};

class render_NothingDrawn : public ::testing::TestWithParam<HiddenCase> {};

TEST_P(render_NothingDrawn, WhenHiddenOrTransparent) {
    const auto& c = GetParam();
    auto root = transparentRoot();
    auto parent = solidView({10, 10, 80, 80}, blue());
    parent->setHidden(c.hideParent);
    parent->setAlpha(c.parentAlpha);
    auto child = solidView({10, 10, 20, 20}, red());
    child->setHidden(c.hideChild);
    child->setAlpha(c.childAlpha);
    parent->addSubview(child);
    root->addSubview(parent);
    auto image = render::renderToImage(*root, 0, 1.0);
    // The expectation is derived from the case: a child shows only if its parent does too,
    // whatever its own settings.
    bool parentVisible = !c.hideParent && c.parentAlpha > 0;
    bool childVisible = parentVisible && !c.hideChild && c.childAlpha > 0;
    // The child covers 20 to 40 in root coordinates, so (50, 50) shows the parent alone and (25,
    // 25) lies within the child. When just the child is off, that second pixel is the parent's
    // blue.
    EXPECT_EQ(alphaOf(image->pixel(50, 50)) != 0, parentVisible);
    EXPECT_EQ(image->pixel(25, 25) == 0xffff0000u, childVisible);
    if (!parentVisible) {
        // With the parent off the whole image must be untouched, not merely the two sampled
        // pixels.
        EXPECT_TRUE(drawnBox(*image).empty());
    }
}

INSTANTIATE_TEST_SUITE_P(render_Layers, render_NothingDrawn,
                         ::testing::Values(HiddenCase{"hidden_parent_hides_child", true, false, 1, 1},
                                           HiddenCase{"transparent_parent_hides_child", false, false, 0, 1},
                                           HiddenCase{"hidden_child", false, true, 1, 1},
                                           HiddenCase{"transparent_child", false, false, 1, 0}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(render_Opacity, HalvesTheAlphaOfFlatAndPerspectiveLayers) {
    ui::Transform3D perspective;
    // This term makes points further away shrink; without it the rotation about the vertical axis
    // would just narrow the square.
    perspective.m34 = -1.0 / 500;
    perspective = ui::Transform3DRotate(perspective, 0.5, 0, 1, 0);
    for (const auto& transform : {ui::Transform3D{}, perspective}) {
        auto root = transparentRoot();
        auto square = solidView({20, 20, 60, 60}, red());
        square->setTransform(transform);
        square->setAlpha(0.5f);
        root->addSubview(square);
        auto image = render::renderToImage(*root, 0, 1.0);
        // (50, 50) is the square's centre, the point the transform turns about, so it is covered
        // in both the flat and the tilted case.
        std::uint32_t p = image->pixel(50, 50);
        // Half of 255 is 127.5, so the tolerance of 1 accepts rounding to either side.
        EXPECT_NEAR(double(alphaOf(p)), 127.5, 1.0);
        EXPECT_NEAR(double(redOf(p)), 127.5, 1.0);  // premultiplied
    }
}

TEST(render_Opacity, AppliesToTheFlattenedGroupNotEachChild) {
    auto root = transparentRoot();
    auto group = ui::View::make({0, 0, 100, 100});
    group->setAlpha(0.5f);
    group->addSubview(solidView({10, 10, 50, 50}, red()));
    // The two children overlap from 40 to 60 in both directions, which is where group opacity and
    // per-child opacity give different results.
    group->addSubview(solidView({40, 40, 50, 50}, blue()));
    root->addSubview(group);
    auto image = render::renderToImage(*root, 0, 1.0);
    // Overlap: the blue child hides the red one inside the group, then the group is halved.
    std::uint32_t overlap = image->pixel(50, 50);
    // Were each child halved by itself, alpha here would be about 191 and some 64 of red would
    // show through the blue.
    EXPECT_NEAR(double(alphaOf(overlap)), 127.5, 1.0);
    EXPECT_EQ(redOf(overlap), 0u);
    EXPECT_NEAR(double(blueOf(overlap)), 127.5, 1.0);
}

TEST(render_Opacity, KeepsAFadingFlatGroupOnThePixelGrid) {
    // The rotated child reaches past the group's top-left corner by a
    // fraction of a pixel, so the offscreen plane starts off the pixel grid;
    // the flat child must still land on the target's pixels unblurred.
    auto root = transparentRoot();
    auto group = ui::View::make({10, 10, 60, 60});
    group->setAlpha(0.5f);
    auto tilted = solidView({-5, -5, 10, 10}, blue());
    // Turned by 45 degrees about (0, 0) in the group, the square reaches 5 times the root of 2,
    // about 7.07 points. The group's content then starts at 2.93 points, or 5.86 pixels at scale
    // 2.
    tilted->setTransform(ui::Transform3DMakeRotation(M_PI / 4, 0, 0, 1));
    group->addSubview(tilted);
    group->addSubview(solidView({30, 30, 20, 20}, red()));
    root->addSubview(group);
    auto image = render::renderToImage(*root, 0, 2.0);
    // The flat child spans 40 to 60 points in the root, so 80 to 120 pixels. The box around it
    // adds 10 pixels on each side and stays clear of the tilted child, which ends near pixel 34.
    PixelRect around{70, 70, 130, 130}, square{80, 80, 120, 120};
    int wrong = countPixels(*image, [&](int x, int y, std::uint32_t p) {
        if (!around.contains(x, y)) return false;
        // Half opacity must hold right up to the edge and be exactly zero just past it, so even
        // slight smearing across the border is counted.
        return square.contains(x, y) ? std::abs(int(alphaOf(p)) - 128) > 1 : p != 0;
    });
    EXPECT_EQ(wrong, 0);
}

TEST(render_Clipping, CutsChildrenAtTheBoundsOnlyWhenTheViewClips) {
    for (bool clips : {true, false}) {
        auto root = transparentRoot();
        auto parent = ui::View::make({20, 20, 40, 40});
        parent->setClipsToBounds(clips);
        // Reaches 10 points past the parent on every side: 10 to 70 in the root, against the
        // parent's 20 to 60.
        parent->addSubview(solidView({-10, -10, 60, 60}, red()));
        root->addSubview(parent);
        auto image = render::renderToImage(*root, 0, 1.0);
        EXPECT_EQ(drawnBox(*image), (clips ? PixelRect{20, 20, 60, 60} : PixelRect{10, 10, 70, 70})) << clips;
    }
}

TEST(render_Clipping, RoundedCornersCutTheCorners) {
    auto root = transparentRoot();
    auto parent = ui::View::make({20, 20, 40, 40});
    parent->setClipsToBounds(true);
    parent->layer().setCornerRadius(10);
    parent->addSubview(solidView({0, 0, 40, 40}, red()));
    root->addSubview(parent);
    auto image = render::renderToImage(*root, 0, 1.0);
    // The corner arc is centred at (30, 30) with radius 10. The middle of this pixel is about 13.4
    // away from it, so it is cut completely.
    EXPECT_EQ(image->pixel(20, 20), 0u);
    EXPECT_EQ(image->pixel(59, 59), 0u);
    // The middle of the top edge lies beyond the arcs, so it keeps full colour from its first row
    // of pixels.
    EXPECT_EQ(image->pixel(40, 20), 0xffff0000u);
    EXPECT_EQ(image->pixel(40, 40), 0xffff0000u);
}

// A clipping list of many rows shows three: the rows it cannot show are not
// drawn at all, so their text is never laid out.
TEST(render_Culling, ChildrenOutsideAClippingViewAreNotDrawn) {
    auto root = transparentRoot(100, 60);
    auto list = ui::View::make({0, 0, 100, 60});
    list->setClipsToBounds(true);
    for (int row = 0; row < 300; ++row) {
        auto label = ui::Label::make({0, row * 20.0, 100, 20});
        // Every row has its own text, so a layout made for one row can't stand in for another and
        // hide extra work.
        label->setText("Culled row " + std::to_string(row));
        list->addSubview(label);
    }
    root->addSubview(list);
    // The counter is a running total that earlier tests may have raised, so only the difference is
    // meaningful.
    const auto before = render::textLayoutsMade();
    render::renderToImage(*root, 0, 2.0);
    // Rows of 20 points fill the 60-point view with rows 0 to 2. Two layouts are allowed for each,
    // so the bound is 6, far below the 300 rows present.
    EXPECT_LE(render::textLayoutsMade() - before, 2 * 3u);
}

// Outside the bounds by its frame, yet reaching in: by a shadow, by a child
// of its own, by a transform. Each must still be drawn.
struct ReachingCase {
    const char* name;
    // A function rather than a view, so each view is created inside its test and not while the
    // case list is set up.
    std::function<ui::View::Ptr()> make;  // placed right of a clipping 40 x 40 view
};

class render_CullingReach : public ::testing::TestWithParam<ReachingCase> {};

TEST_P(render_CullingReach, AChildReachingIntoTheClipIsDrawn) {
    auto root = transparentRoot(40, 40);
    auto clip = ui::View::make({0, 0, 40, 40});
    clip->setClipsToBounds(true);
    clip->addSubview(GetParam().make());
    root->addSubview(clip);
    auto image = render::renderToImage(*root, 0, 1.0);
    // The root is exactly as large as the clip and neither paints anything itself, so any drawn
    // pixel comes from the child that reaches in.
    EXPECT_FALSE(drawnBox(*image).empty());
}

INSTANTIATE_TEST_SUITE_P(
    render, render_CullingReach,
    ::testing::Values(ReachingCase{"by_its_shadow",
                                   [] {
                                       // The view starts 2 points right of the clip. The offset of
                                       // -4 moves its shadow's edge to x 38, and the blur spreads
                                       // it further in.
                                       auto v = solidView({42, 10, 20, 20}, red());
                                       v->layer().setShadowOpacity(1);
                                       v->layer().setShadowRadius(4);
                                       v->layer().setShadowOffset({-4, 0});
                                       return v;
                                   }},
                      ReachingCase{"by_a_child",
                                   [] {
                                       // The view itself paints nothing. Its child starts at 50 -
                                       // 20 = 30 and so covers x 30 to 40 inside the clip.
                                       auto v = ui::View::make({50, 10, 20, 20});
                                       v->addSubview(solidView({-20, 0, 20, 20}, red()));
                                       return v;
                                   }},
                      ReachingCase{"by_its_transform",
                                   [] {
                                       auto v = solidView({50, 10, 20, 20}, red());
                                       // Moves the drawn square to x 30 while its untransformed
                                       // position stays outside, so culling must take the
                                       // transform into account.
                                       v->setTransform(ui::Transform3DMakeTranslation(-20, 0, 0));
                                       return v;
                                   }}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(render_ChildOrder, LaterSubviewsDrawOnTop) {
    auto root = transparentRoot();
    auto first = solidView({10, 10, 50, 50}, red());
    auto second = solidView({40, 40, 50, 50}, blue());
    root->addSubview(first);
    root->addSubview(second);
    EXPECT_EQ(render::renderToImage(*root, 0, 1.0)->pixel(50, 50), 0xff0000ffu);
    // Reorders the existing subviews, so the same overlapping pixel must switch from blue to red
    // in the next render.
    root->bringSubviewToFront(first.get());
    EXPECT_EQ(render::renderToImage(*root, 0, 1.0)->pixel(50, 50), 0xffff0000u);
}

struct SublayerCase {
    const char* name;
    ui::Transform3D sublayerTransform;
    PixelRect expected;
};

class render_SublayerTransform : public ::testing::TestWithParam<SublayerCase> {};

TEST_P(render_SublayerTransform, AppliesToChildrenAboutTheCentre) {
    const auto& c = GetParam();
    auto root = transparentRoot();
    // The parent's colour has zero alpha, so the drawn box is that of the child alone.
    auto parent = solidView({20, 20, 60, 60}, {0, 0, 0, 0.0});
    // Set on the parent but applied to its children, with the parent's centre as the fixed point.
    parent->layer().setSublayerTransform(c.sublayerTransform);
    parent->addSubview(solidView({0, 0, 60, 60}, red()));
    root->addSubview(parent);
    EXPECT_EQ(drawnBox(*render::renderToImage(*root, 0, 1.0)), c.expected);
}

// The child fills the parent from 20 to 80 about the centre 50. At half scale its half width of 30
// becomes 15, giving 35 to 65; the translation shifts the box by 10 and -5 without resizing it.
INSTANTIATE_TEST_SUITE_P(render_Children, render_SublayerTransform,
    ::testing::Values(SublayerCase{"identity", {}, {20, 20, 80, 80}},
                      SublayerCase{"half_scale", ui::Transform3DMakeScale(0.5, 0.5, 1), {35, 35, 65, 65}},
                      SublayerCase{"translation", ui::Transform3DMakeTranslation(10, -5, 0), {30, 15, 90, 75}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(render_Presentation, DrawsRunningViewAnimationsAtTheGivenTime) {
    // Must exist before the animation is added, so that the animation starts at a known time and
    // the render times below can be given relative to it.
    ManualTime clock(1000.0);
    auto root = transparentRoot();
    auto square = solidView({0, 40, 20, 20}, red());
    root->addSubview(square);
    // The changes in the block are the end values, while what is drawn depends on the time passed
    // to the renderer. Linear timing makes the share of progress equal the share of time.
    ui::View::animate(1.0, 0.0, ui::TimingFunction::linear(), [&] {
        square->setCenter({70, 50});
        square->setAlpha(0.0f);
    }, {});
    // A quarter of the way: centre x 10 -> 25, alpha 1 -> 0.75.
    auto image = render::renderToImage(*root, 1000.25, 1.0);
    // The centre travels 60 points, so a quarter of the way puts it at 10 + 15 = 25 and the
    // 20-point square at 15 to 35.
    EXPECT_EQ(drawnBox(*image), (PixelRect{15, 40, 35, 60}));
    EXPECT_NEAR(double(alphaOf(image->pixel(25, 50))), 0.75 * 255, 1.0);
    // After the end the model values hold: fully transparent.
    EXPECT_TRUE(drawnBox(*render::renderToImage(*root, 1001.5, 1.0)).empty());
}

TEST(render_Presentation, DrawsKeyframeAnimations) {
    ManualTime clock(500.0);
    auto root = transparentRoot();
    auto square = solidView({40, 40, 20, 20}, red());
    root->addSubview(square);
    auto bounce = ui::KeyframeAnimation::make("position.y");
    bounce->setValues({0, -20});
    bounce->setKeyTimes({0, 1});
    bounce->setDuration(1.0);
    // Additive values are offsets from the layer's own position. The centre is at y 50, so halfway
    // the offset of -10 draws it at 40 and the box spans 30 to 50; taken as absolute, the same
    // value would lie above the image.
    bounce->setAdditive(true);
    square->layer().addAnimation(bounce, "OrreryAnimation");
    EXPECT_EQ(drawnBox(*render::renderToImage(*root, 500.5, 1.0)), (PixelRect{40, 30, 60, 50}));
}

// One compositor across frames reuses unchanged drawings of perspective
// layers; any change of what a layer shows must reach the next frame.
TEST(render_Frames, RedrawChangedContentOfPerspectiveLayers) {
    ui::Transform3D tilt;
    tilt.m34 = -1.0 / 400;
    tilt = ui::Transform3DRotate(tilt, 0.6, 0, 1, 0);
    auto root = transparentRoot();
    auto square = solidView({20, 20, 60, 60}, red());
    square->setTransform(tilt);
    root->addSubview(square);
    // One compositor serves all the renders here. A new one for each would have nothing to reuse,
    // and a stale drawing could never show.
    render::Compositor compositor(1.0);
    EXPECT_EQ(compositor.render(*root, 0)->pixel(50, 50), 0xffff0000u);

    square->setBackgroundColor(blue());
    EXPECT_EQ(compositor.render(*root, 0)->pixel(50, 50), 0xff0000ffu);

    // Another view with the same frame and transform, so a drawing matched by geometry alone would
    // wrongly show the removed square's blue.
    auto replacement = solidView({20, 20, 60, 60}, green());
    replacement->setTransform(tilt);
    square->removeFromSuperview();
    root->addSubview(replacement);
    EXPECT_EQ(compositor.render(*root, 0)->pixel(50, 50), 0xff00ff00u);

    // The half width drops from 30 to 10 points, so the sample at x 25 is well outside even after
    // the tilt. An old drawing stretched or reused would leave colour there.
    replacement->setBounds({0, 0, 20, 60});  // narrower about the same centre
    EXPECT_EQ(alphaOf(compositor.render(*root, 0)->pixel(25, 50)), 0u);
}

// A frame the caller still holds is never drawn over by the next one.
TEST(render_Frames, AFrameKeptByTheCallerStaysAsDrawn) {
    auto root = transparentRoot();
    auto square = solidView({20, 20, 60, 60}, red());
    root->addSubview(square);
    render::Compositor compositor(1.0);
    // Holding this result is the point of the test: the compositor must take other pixels for the
    // next frame while it is alive.
    auto kept = compositor.render(*root, 0);
    square->setBackgroundColor(blue());
    auto next = compositor.render(*root, 0);
    // Read after the second render, since that is when drawing over the shared pixels would have
    // turned it blue.
    EXPECT_EQ(kept->pixel(50, 50), 0xffff0000u);
    EXPECT_EQ(next->pixel(50, 50), 0xff0000ffu);
    // A dropped frame's pixels serve again, cleared first.
    next.reset();
    square->removeFromSuperview();
    // Nothing covers the transparent root any more, so leftover colour from the dropped frame
    // would show up as alpha.
    EXPECT_EQ(alphaOf(compositor.render(*root, 0)->pixel(50, 50)), 0u);
}

// A clipping parent cuts its children whether it flattens them or not.
TEST(render_Clipping, CutsTheSameWithAClipBoxAsFlattened) {
    // Opacity is what selects the path: at 1 the children can be clipped directly, below 1 the
    // parent is first drawn as a group. The returned box lets both be compared on the same
    // footing.
    auto build = [](float parentAlpha) {
        auto root = transparentRoot();
        auto parent = solidView({10, 10, 50, 50}, green());
        parent->setClipsToBounds(true);
        parent->setAlpha(parentAlpha);
        parent->addSubview(solidView({30, 30, 60, 60}, red()));  // reaches past the parent
        root->addSubview(parent);
        return drawnBox(*render::renderToImage(*root, 0, 1.0));
    };
    // The child covers 40 to 100 in the root, so without clipping the box would run to 100 instead
    // of stopping at the parent's edge, 60.
    EXPECT_EQ(build(1.0f), (PixelRect{10, 10, 60, 60}));   // clip box
    EXPECT_EQ(build(0.5f), (PixelRect{10, 10, 60, 60}));  // flattened
}

TEST(render_Output, ViewsWithoutAnImageSizeGiveNoImage) {
    // One width is empty and the other too large; both must give a null image, not an empty or
    // cropped one.
    for (ui::Rect frame : {ui::Rect{0, 0, 0, 10}, ui::Rect{0, 0, 20000, 10}}) {
        auto view = solidView(frame, red());
        EXPECT_EQ(render::renderToImage(*view, 0, 1.0), nullptr) << frame.width();
    }
    auto ok = render::renderToImage(*solidView({0, 0, 3, 2}, red()), 0, 2.0);
    ASSERT_TRUE(ok);
    // The size is reported in points, so it matches the view's 3 x 2 although the image was drawn
    // at scale 2.
    EXPECT_EQ(ok->size(), (ui::Size{3, 2}));
}

}  // namespace
