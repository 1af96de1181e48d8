// The pager as drawn mid-swipe: the two pages side by side under the page
// indicator's dots, the current page's dot the brightest.
#include "platform/render/Compositor.h"
#include "platform/ui/PageViewController.h"
#include "platform/ui/Window.h"
#include "tests/platform/render/RenderTestSupport.h"
#include "tests/platform/ui/ManualClockFixture.h"

#include <gtest/gtest.h>

using namespace render_test;

namespace {

// Serves a red page followed by a blue one and keeps both alive in its vector.
class TwoPages : public ui::PageViewControllerDataSource {
public:
    TwoPages() {
        for (ui::Color c : {red(), blue()}) {
            pages.push_back(ui::ViewController::make());
            pages.back()->view()->setBackgroundColor(c);
        }
    }
    ui::ViewController::Ptr viewControllerBefore(ui::PageViewController&, ui::ViewController& p) override {
        // Pages are told apart by address, and a null answer marks the end of the sequence in that
        // direction.
        return &p == pages[1].get() ? pages[0] : nullptr;
    }
    ui::ViewController::Ptr viewControllerAfter(ui::PageViewController&, ui::ViewController& p) override {
        return &p == pages[0].get() ? pages[1] : nullptr;
    }
    std::int64_t presentationCount(ui::PageViewController&) override { return 2; }
    std::vector<ui::ViewController::Ptr> pages;
};

class render_Pager : public ManualClockTest {};

}  // namespace

TEST_F(render_Pager, MidSwipeBothPagesShowUnderTheDots) {
    // Declared before the pager, which is given a plain pointer to it, so that it is destroyed
    // after the pager.
    TwoPages source;
    auto pager = ui::PageViewController::make();
    pager->setDataSource(&source);
    pager->setViewControllers({source.pages[0]}, ui::PageViewController::Direction::forward, false);
    auto window = ui::Window::make({0, 0, 320, 240});
    window->setRootViewController(pager);
    // The finger travels from x = 300 to 200 and stays down, leaving the pages 100 points along
    // with no settling begun. The times are offsets from the manual clock, which does not move
    // meanwhile.
    window->sendTouch(ui::TouchPhase::Began, {300, 100}, now());
    window->sendTouch(ui::TouchPhase::Moved, {250, 100}, now() + 0.1);
    window->sendTouch(ui::TouchPhase::Moved, {200, 100}, now() + 0.2);
    window->layoutIfNeeded();

    auto image = render::renderToImage(*window, now(), 2.0);
    ASSERT_TRUE(image);
    keepForReview(*image, "pager-mid-swipe");
    // With the pages shifted by 100 points the seam lies at 320 - 100 = 220, so the probes at 100
    // and 260 fall on either side of it. The factor 2 converts points to pixels.
    EXPECT_EQ(image->pixel(2 * 100, 2 * 100), 0xffff0000u);  // the first page, moved 100 points left
    EXPECT_EQ(image->pixel(2 * 260, 2 * 100), 0xff0000ffu);  // the second coming in
    // Two dots centred near the bottom: white for the current page, dimmer for the other.
    const double y = 240 - ui::PageControl::height / 2;
    // Centre of the first dot: half the row's width left of the middle at 160, then half a dot to
    // the right.
    const double left = 160 - ui::PageControl::widthForPages(2) / 2 + ui::PageControl::dotDiameter / 2;
    const std::uint32_t current = image->pixel(int(2 * left), int(2 * y));
    const std::uint32_t other = image->pixel(int(2 * (left + 16)), int(2 * y));
    EXPECT_EQ(current, 0xffffffffu);
    // Neither the red nor the blue page has any green, so a middling green value can only come
    // from a partly transparent white dot.
    EXPECT_LT(greenOf(other), 200u);
    EXPECT_GT(greenOf(other), 50u);
    // Ends the drag and moves the clock just past the settling time, so that the pager is at rest
    // before it leaves the window.
    window->sendTouch(ui::TouchPhase::Cancelled, {200, 100}, now() + 0.3);
    advance(ui::PageViewController::settleDuration + 0.01);
    window->setRootViewController(nullptr);
}
