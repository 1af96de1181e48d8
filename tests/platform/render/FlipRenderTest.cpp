// Flip transitions as drawn: the picture turns as a plane under perspective,
// its old look until edge-on, the new look after, the edge named by the
// option coming toward the viewer.
#include "platform/render/Compositor.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/ViewTransition.h"
#include "tests/platform/render/RenderTestSupport.h"
#include "tests/platform/ui/ManualClockFixture.h"

#include <cairo.h>
#include <gtest/gtest.h>

using namespace render_test;

namespace {

constexpr double kDuration = 0.3;
constexpr double kScale = 2.0;

ui::Image::Ptr solid(ui::Color c) {
    return ui::Image::draw({50, 50}, kScale, [c](cairo_t* cr) {
        cairo_set_source_rgba(cr, c.r, c.g, c.b, c.a);
        cairo_paint(cr);
    });
}

// How many pixels of column x are drawn (alpha above half).
int columnHeight(const ui::Image& image, int x) {
    int n = 0;
    for (int y = 0; y < image.pixelHeight(); ++y) n += alphaOf(image.pixel(x, y)) > 128 ? 1 : 0;
    return n;
}

int countColour(const ui::Image& image, std::uint32_t (*channel)(std::uint32_t)) {
    return countPixels(image, [channel](int, int, std::uint32_t p) { return alphaOf(p) > 128 && channel(p) > 200; });
}

class render_Flip : public ManualClockTest {
protected:
    void SetUp() override {
        ManualClockTest::SetUp();
        root->addSubview(picture);
        picture->setImage(solid(red()));
    }
    void flip(ui::ViewTransitionOption option) {
        begin = now();
        ui::transitionWithView(*picture, kDuration, option, [&] { picture->setImage(solid(blue())); });
    }
    ui::Image::Ptr frameAt(double share) { return render::renderToImage(*root, begin + share * kDuration, kScale); }

    ui::View::Ptr root = ui::View::make({0, 0, 160, 120});
    ui::ImageView::Ptr picture = ui::ImageView::make({30, 10, 100, 100});
    double begin = 0;
};

}  // namespace

TEST_F(render_Flip, FromTheRightTurnsTheOldLookAwayThenBringsTheNewOneIn) {
    flip(ui::ViewTransitionOption::flipFromRight);
    const PixelRect whole{60, 20, 260, 220};

    auto start = frameAt(0);
    keepForReview(*start, "flip-right-0");
    EXPECT_EQ(drawnBox(*start), whole);
    EXPECT_EQ(countColour(*start, blueOf), 0);  // the old look, though the model holds the new picture

    auto quarter = frameAt(0.3);
    keepForReview(*quarter, "flip-right-30");
    const PixelRect turning = drawnBox(*quarter);
    EXPECT_GT(turning.x0, whole.x0);  // foreshortened
    EXPECT_LT(turning.x1 - turning.x0, 190);
    EXPECT_GT(countColour(*quarter, redOf), 1000);
    EXPECT_EQ(countColour(*quarter, blueOf), 0);
    // The right edge is nearer the viewer: taller than the left.
    EXPECT_GT(columnHeight(*quarter, turning.x1 - 2), columnHeight(*quarter, turning.x0 + 1) + 10);
    EXPECT_GT(columnHeight(*quarter, turning.x1 - 2), 200);

    auto edgeOn = frameAt(0.5);
    keepForReview(*edgeOn, "flip-right-50");
    EXPECT_LT(countPixels(*edgeOn, [](int, int, std::uint32_t p) { return alphaOf(p) > 0; }), 2 * 220);

    auto later = frameAt(0.7);
    keepForReview(*later, "flip-right-70");
    const PixelRect coming = drawnBox(*later);
    EXPECT_GT(countColour(*later, blueOf), 1000);
    EXPECT_EQ(countColour(*later, redOf), 0);
    EXPECT_LT(coming.x1 - coming.x0, 190);
    // The turn goes on the same way: now the left edge is the nearer one.
    EXPECT_GT(columnHeight(*later, coming.x0 + 1), columnHeight(*later, coming.x1 - 2) + 10);

    advance(kDuration + 0.01);
    auto end = frameAt(1.1);
    keepForReview(*end, "flip-right-end");
    EXPECT_EQ(drawnBox(*end), whole);
    EXPECT_EQ(end->pixel(160, 120), 0xff0000ffu);
}

TEST_F(render_Flip, FromTheLeftIsTheMirrorImage) {
    flip(ui::ViewTransitionOption::flipFromLeft);
    auto quarter = frameAt(0.3);
    keepForReview(*quarter, "flip-left-30");
    const PixelRect turning = drawnBox(*quarter);
    EXPECT_GT(columnHeight(*quarter, turning.x0 + 1), columnHeight(*quarter, turning.x1 - 2) + 10);
    EXPECT_EQ(countColour(*quarter, blueOf), 0);
    auto later = frameAt(0.7);
    EXPECT_EQ(countColour(*later, redOf), 0);
}

// The picture's parent can be flattened (it fades); the turning plane still
// reaches past the picture's frame where it comes nearer.
TEST_F(render_Flip, ATurningPlaneInsideAFadedParentIsNotCut) {
    root->setAlpha(0.5f);
    flip(ui::ViewTransitionOption::flipFromRight);
    auto quarter = frameAt(0.3);
    keepForReview(*quarter, "flip-right-30-faded");
    const PixelRect turning = drawnBox(*quarter);
    EXPECT_LT(turning.y0, 20);   // the near edge stands taller than the picture
    EXPECT_GT(turning.y1, 220);
    EXPECT_NEAR(int(alphaOf(quarter->pixel((turning.x0 + turning.x1) / 2, 120))), 128, 2);
}
