// The launched application's card drawn over a frame on the manual clock: it
// grows out of the icon to the whole screen in the icon's colour, shrinks back
// on the home button only, and follows a rotation.
#include "device/window/LaunchCard.h"

#include "platform/foundation/Clock.h"
#include "platform/foundation/RunLoop.h"

#include <gtest/gtest.h>

#include <cairo.h>

namespace {

// Pixels are 32-bit values with alpha in the top byte, then red, green and blue, so opaque red is
// 0xffff0000.
constexpr std::uint32_t kHomeScreenPixel = 0xff000000;  // the frame under the card: opaque black
constexpr std::uint32_t kRed = 0xffff0000;
const ui::Size kPortrait{200, 300};
// The icon covers x 20 to 80 and y 240 to 300, down to the screen's lower edge. The tests use
// (190, 10) as the point far from it and (50, 270) as its centre.
const ui::Rect kIcon{20, 240, 60, 60};  // bottom left

// An icon image: its left half red, its right half transparent.
ui::Image::Ptr halfRedIcon() {
    return ui::Image::draw({60, 60}, 1, [](cairo_t* cr) {
        cairo_set_source_rgb(cr, 1, 0, 0);
        cairo_rectangle(cr, 0, 0, 30, 60);
        cairo_fill(cr);
    });
}

class LaunchCardTest : public testing::Test {
protected:
    // The run loop is shared by the whole process, so each test installs its own clock, starting
    // at 100 seconds.
    void SetUp() override { loop().setClock(clock_); }

    static foundation::RunLoop& loop() { return foundation::RunLoop::main(); }
    void advance(double seconds) { loop().advanceTo(loop().now() + seconds); }

    // The card over a black frame of the screen at the loop's time.
    ui::Image::Ptr drawn(ui::Size screen) {
        auto frame = ui::Image::make(int(screen.width), int(screen.height));
        // Rows are found through the stride, since a row in memory may be longer than its visible
        // pixels.
        for (int y = 0; y < frame->pixelHeight(); ++y)
            for (int x = 0; x < frame->pixelWidth(); ++x)
                reinterpret_cast<std::uint32_t*>(frame->data() + y * frame->stride())[x] = kHomeScreenPixel;
        card_.drawOver(frame, screen, loop().now(), compositor_);
        return frame;
    }

    std::shared_ptr<foundation::ManualClock> clock_ = std::make_shared<foundation::ManualClock>(100.0);
    render::Compositor compositor_{1.0};
    device::LaunchCard card_;
};

TEST_F(LaunchCardTest, TheIconColourIsTheAverageOfItsVisiblePixels) {
    // A plain average over all the pixels would give a red of 0.5, as half of them are
    // transparent. Expecting 1 shows that those are left out.
    const ui::Color colour = device::averageColour(*halfRedIcon());
    EXPECT_NEAR(colour.r, 1, 1e-9);
    EXPECT_NEAR(colour.g, 0, 1e-9);
    EXPECT_NEAR(colour.b, 0, 1e-9);
    const ui::Color none = device::averageColour(*ui::Image::make(4, 4));
    EXPECT_EQ(none.r, 0.5) << "an icon with nothing visible gives grey";
}

TEST_F(LaunchCardTest, GrowsOutOfTheIconToTheWholeScreen) {
    card_.show("Mail", halfRedIcon(), kIcon, kPortrait);
    EXPECT_TRUE(card_.shown());
    EXPECT_EQ(card_.name(), "Mail");
    // No time has passed since show(), so this is the very first frame of the growth.
    auto start = drawn(kPortrait);
    EXPECT_EQ(start->pixel(190, 10), kHomeScreenPixel) << "at first the card is only where the icon was";

    advance(device::LaunchCard::kGrowSeconds / 2);
    auto midway = drawn(kPortrait);
    EXPECT_EQ(midway->pixel(190, 10), kHomeScreenPixel) << "the far corner is not reached halfway";
    EXPECT_NE(midway->pixel(50, 270), kHomeScreenPixel) << "the card is over the icon";

    // With the half already spent, this makes one and a half times the growing time, well past its
    // end.
    advance(device::LaunchCard::kGrowSeconds);
    auto full = drawn(kPortrait);
    // One point lies near each side of the screen. The lowest is well to the left, away from the
    // home button in the middle.
    for (const auto& [x, y] : {std::pair{1, 150}, std::pair{198, 150}, std::pair{100, 5}, std::pair{20, 290}})
        EXPECT_EQ(full->pixel(x, y), kRed) << x << "," << y << ": the card in the icon's colour covers the screen";
}

TEST_F(LaunchCardTest, OnlyTheHomeButtonReturnsToTheHomeScreen) {
    card_.show("Mail", halfRedIcon(), kIcon, kPortrait);
    advance(1);
    EXPECT_FALSE(card_.press({100, 150})) << "a click on the application's content";
    EXPECT_TRUE(card_.shown());

    const double button = device::LaunchCard::kHomeButtonSize;
    // This aims at the middle of the button, whose lower edge is 24 above the bottom of the
    // screen: x is 100 and y is 276 less half the button's size.
    const ui::Point onButton{kPortrait.width / 2, kPortrait.height - 24 - button / 2};
    EXPECT_TRUE(card_.press(onButton));
    // press() returns true only for the click that starts the way home, so a second click on the
    // same spot must give false.
    EXPECT_FALSE(card_.press(onButton)) << "already on its way home";
    EXPECT_TRUE(card_.shown()) << "while it shrinks it still takes the clicks";
    advance(device::LaunchCard::kShrinkSeconds + 0.05);
    EXPECT_FALSE(card_.shown());
    EXPECT_EQ(drawn(kPortrait)->pixel(100, 150), kHomeScreenPixel) << "the home screen again";
}

TEST_F(LaunchCardTest, ALaunchWhileShrinkingKeepsItsCardAndARotationResizesIt) {
    card_.show("Mail", halfRedIcon(), kIcon, kPortrait);
    advance(1);
    card_.returnHome();
    // Half the shrinking time leaves the first card still on its way home when the next launch
    // comes. If that shrinking went on, the card would be gone a second later.
    advance(device::LaunchCard::kShrinkSeconds / 2);
    card_.show("Phone", halfRedIcon(), kIcon, kPortrait);
    advance(1);
    EXPECT_TRUE(card_.shown());
    EXPECT_EQ(card_.name(), "Phone");

    const ui::Size landscape{kPortrait.height, kPortrait.width};
    auto rotated = drawn(landscape);
    // The screen is now 300 by 200, and x = 298 lies beyond the old width of 200. A card that kept
    // its portrait size would leave this pixel black.
    EXPECT_EQ(rotated->pixel(int(landscape.width) - 2, 100), kRed) << "the card follows the screen's new size";
}

}  // namespace
