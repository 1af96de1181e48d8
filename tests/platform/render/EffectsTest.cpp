// Shadows: drawn beneath the layer, outside its bounds, from the alpha of
// the flattened layer.
#include "platform/render/Compositor.h"
#include "platform/render/Shadow.h"
#include "platform/ui/ImageView.h"
#include "tests/platform/render/RenderTestSupport.h"

#include <gtest/gtest.h>

#include <cstring>

using namespace render_test;

namespace {

ui::View::Ptr shadowedSquare(double radius, ui::Size offset) {
    auto square = solidView({30, 30, 40, 40}, red());
    auto& layer = square->layer();
    layer.setShadowColor(green());
    layer.setShadowOpacity(1.0f);
    layer.setShadowRadius(radius);
    layer.setShadowOffset(offset);
    return square;
}

TEST(render_Shadow, GlowSurroundsTheLayerAndFadesWithDistance) {
    auto root = ui::View::make({0, 0, 100, 100});
    root->addSubview(shadowedSquare(5, {0, 0}));
    auto image = render::renderToImage(*root, 0, 2.0);
    keepForReview(*image, "glow");
    // Pixels at 2x: the square covers 60..140.
    EXPECT_EQ(image->pixel(100, 100), 0xffff0000u);  // the layer's content stays on top
    for (auto [x, y] : {std::pair{58, 100}, {141, 100}, {100, 57}, {100, 143}}) {
        std::uint32_t p = image->pixel(x, y);
        EXPECT_GT(alphaOf(p), 40u) << x << "," << y;
        EXPECT_EQ(redOf(p), 0u);
        EXPECT_GT(greenOf(p), 0u);
    }
    EXPECT_LT(alphaOf(image->pixel(50, 100)), alphaOf(image->pixel(58, 100)));
    EXPECT_EQ(alphaOf(image->pixel(20, 100)), 0u);  // 20 points away: beyond the blur
}

TEST(render_Shadow, OffsetMovesAHardShadowBeneathTheLayer) {
    auto root = ui::View::make({0, 0, 100, 100});
    root->addSubview(shadowedSquare(0, {10, 10}));
    auto image = render::renderToImage(*root, 0, 1.0);
    EXPECT_EQ(image->pixel(75, 75), 0xff00ff00u);  // shadow only
    EXPECT_EQ(image->pixel(65, 65), 0xffff0000u);  // layer over its shadow
    EXPECT_EQ(image->pixel(35, 35), 0xffff0000u);
    EXPECT_EQ(image->pixel(25, 25), 0u);           // nothing on the other side
    EXPECT_EQ(drawnBox(*image), (PixelRect{30, 30, 80, 80}));
}

TEST(render_Shadow, FollowsTheChildrenOfALayerWithoutContent) {
    // An icon view: no background of its own, artwork in a child.
    auto root = ui::View::make({0, 0, 100, 100});
    auto icon = ui::View::make({30, 30, 40, 40});
    icon->addSubview(solidView({10, 10, 20, 20}, red()));
    icon->layer().setShadowColor(green());
    icon->layer().setShadowOpacity(1.0f);
    icon->layer().setShadowRadius(0);
    icon->layer().setShadowOffset({0, 15});
    root->addSubview(icon);
    auto image = render::renderToImage(*root, 0, 1.0);
    EXPECT_EQ(image->pixel(50, 62), 0xff00ff00u);  // the child's square moved down by 15
    EXPECT_EQ(image->pixel(35, 35), 0u);           // the icon's empty corner casts nothing
}

TEST(render_Shadow, IsCutWhenTheLayerClipsToItsBounds) {
    auto root = ui::View::make({0, 0, 100, 100});
    auto square = shadowedSquare(0, {10, 10});
    square->setClipsToBounds(true);
    root->addSubview(square);
    EXPECT_EQ(drawnBox(*render::renderToImage(*root, 0, 1.0)), (PixelRect{30, 30, 70, 70}));
}

}  // namespace

// A shadowed layer that does not change (a switch's knob in a scrolling
// table) is blurred once, moved by whole pixels or not; what it looks like
// changing blurs it again. Each frame shows what a fresh compositor draws.
TEST(render_Shadow, IsBlurredAgainOnlyWhenTheLayerChanges) {
    auto root = ui::View::make({0, 0, 100, 100});
    auto square = shadowedSquare(3, {0, 2});
    root->addSubview(square);
    render::Compositor compositor(2.0);
    auto expectFrameAsFresh = [&](std::uint64_t blurs, const char* when) {
        const auto before = render::shadowsBlurred();
        auto frame = compositor.render(*root, 0);
        EXPECT_EQ(render::shadowsBlurred() - before, blurs) << when;
        auto fresh = render::renderToImage(*root, 0, 2.0);
        ASSERT_TRUE(frame && fresh);
        EXPECT_EQ(0, std::memcmp(frame->data(), fresh->data(), std::size_t(frame->stride()) * frame->pixelHeight()))
            << when;
    };
    expectFrameAsFresh(1, "the first frame");
    expectFrameAsFresh(0, "the same frame");
    square->setCenter({square->center().x, square->center().y + 5});  // ten pixels down
    expectFrameAsFresh(0, "moved by whole pixels");
    square->setBackgroundColor(blue());
    expectFrameAsFresh(1, "another colour");
    square->layer().setShadowRadius(5);
    expectFrameAsFresh(1, "another shadow");
}
