// Taps, holds and swipes through synthetic touches on a window.
#include "tests/carousel/CarouselTestSupport.h"

namespace carousel_test {
namespace {

constexpr double kItemWidth = 64;
constexpr ui::Point kCentre{160, 100};  // the centred item, in window coordinates
// One item width to the right of the centre: 160 + 64 = 224.
constexpr ui::Point kRightNeighbour{224, 100};
// Items are 64 high around y = 100, so they end at 132, while the carousel reaches down to 150.
constexpr ui::Point kEmptySpace{160, 140};  // inside the carousel, below the items

class carousel_gestures : public CarouselTest {
protected:
    // The finger stays in place between the two touches; advancing the loop lets a long-press
    // timer fire before the lift.
    void hold(ui::Point at, double seconds) {
        window->sendTouch(ui::TouchPhase::Began, at, now());
        advance(seconds);
        window->sendTouch(ui::TouchPhase::Ended, at, now());
    }
};

TEST_F(carousel_gestures, SetUpAttachesPanTapAndLongPressToTheContentView) {
    Zoetrope& c = makeCarousel(ZoetropeTypeLinear, 3, kItemWidth);
    const auto& recognizers = c.contentView()->gestureRecognizers();
    // Has to be an ASSERT: the lines below index the list.
    ASSERT_EQ(recognizers.size(), 3u);
    EXPECT_TRUE(dynamic_cast<ui::PanGestureRecognizer*>(recognizers[0].get()));
    EXPECT_TRUE(dynamic_cast<ui::TapGestureRecognizer*>(recognizers[1].get()));
    EXPECT_TRUE(dynamic_cast<ui::LongPressGestureRecognizer*>(recognizers[2].get()));
    for (const auto& recognizer : recognizers) EXPECT_EQ(recognizer->delegate(), &c);
    EXPECT_TRUE(c.isAccessibilityElement());
    EXPECT_EQ(c.accessibilityTraits(), ui::AccessibilityTrait::AllowsDirectInteraction);
}

TEST_F(carousel_gestures, TapOnTheCentredItemSelectsItAfterAnInPlaceScroll) {
    Zoetrope& c = makeCarousel(ZoetropeTypeLinear, 10, kItemWidth);
    tap(kCentre);
    EXPECT_EQ(delegate.selected, std::vector<std::int64_t>{0});
    // makeCarousel cleared the calls, so the first one recorded here comes from the tap.
    EXPECT_EQ(delegate.calls.front(), "willBeginScrollingAnimation");
    settle();
    // The offset was 0 already, yet the scroll still runs and reports its start and end.
    EXPECT_EQ(c.scrollOffset(), 0);
    EXPECT_EQ(delegate.calls.back(), "didEndScrollingAnimation");
}

TEST_F(carousel_gestures, TapOnASideItemCentresItAndReportsAtOnce) {
    Zoetrope& c = makeCarousel(ZoetropeTypeLinear, 10, kItemWidth);
    // The side item takes no touches itself at this point, and the tap must select it all the
    // same.
    ASSERT_FALSE(c.containerForIndex(1)->isUserInteractionEnabled());
    tap(kRightNeighbour);
    // Stops the test if nothing was selected, as the next check reads element 0.
    ASSERT_EQ(delegate.selected, std::vector<std::int64_t>{1});
    // Reported while the centring scroll has only just started.
    EXPECT_EQ(delegate.stateAtSelection[0], (std::pair<double, bool>{0.0, true}));
    settle();
    EXPECT_EQ(c.scrollOffset(), 1);
}

TEST_F(carousel_gestures, RefusedSelectionNeitherScrollsNorReports) {
    Zoetrope& c = makeCarousel(ZoetropeTypeLinear, 10, kItemWidth);
    delegate.allowSelection = false;
    tap(kRightNeighbour);
    EXPECT_TRUE(delegate.selected.empty());
    EXPECT_FALSE(c.scrolling());
    tap(kEmptySpace);
    // Covers both taps, the refused one and the one beside the items.
    EXPECT_TRUE(delegate.calls.empty());
}

TEST_F(carousel_gestures, TapOutsideEveryItemIsIgnored) {
    Zoetrope& c = makeCarousel(ZoetropeTypeLinear, 10, kItemWidth);
    tap(kEmptySpace);
    EXPECT_TRUE(delegate.selected.empty());
    EXPECT_FALSE(c.scrolling());
}

// The limit for a hold lies between the two durations used, 0.3 and 0.6 seconds. A hold on empty
// space is still reported, with NSNotFound as its index.
TEST_F(carousel_gestures, LongPressReportsTheHeldItemOrNotFound) {
    makeCarousel(ZoetropeTypeLinear, 10, kItemWidth);
    delegate.providesHold = true;
    hold(kCentre, 0.6);
    hold(kRightNeighbour, 0.6);
    hold(kEmptySpace, 0.6);
    EXPECT_EQ(delegate.held, (std::vector<std::int64_t>{0, 1, NSNotFound}));
    EXPECT_TRUE(delegate.selected.empty());  // a long press is no tap
    hold(kCentre, 0.3);                       // too short for a hold
    EXPECT_EQ(delegate.held.size(), 3u);
}

TEST_F(carousel_gestures, HoldIsNotSentToADelegateWithoutTheOperation) {
    // providesHold keeps its default of false, the only difference from the test above.
    makeCarousel(ZoetropeTypeLinear, 10, kItemWidth);
    hold(kCentre, 0.6);
    EXPECT_TRUE(delegate.held.empty());
}

TEST_F(carousel_gestures, MostlyPerpendicularSwipeDoesNotDrag) {
    Zoetrope& c = makeCarousel(ZoetropeTypeLinear, 10, kItemWidth);
    // The finger moves 15 points across and 80 down, so the movement is mainly at right angles to
    // the carousel.
    swipe({200, 60}, {185, 140}, 10);
    EXPECT_EQ(c.scrollOffset(), 0);
    EXPECT_TRUE(delegate.calls.empty());

    // The same swipe must now start a drag. The list was empty just before, so its front belongs
    // to this second swipe.
    c.setIgnorePerpendicularSwipes(false);
    swipe({200, 60}, {185, 140}, 10);
    EXPECT_EQ(delegate.calls.front(), "willBeginDragging");
}

TEST_F(carousel_gestures, VerticalCarouselDragsAlongY) {
    Zoetrope& c = makeCarousel(ZoetropeTypeLinear, 10, kItemWidth);
    c.setVertical(true);
    settle();
    // Drops whatever the change of direction reported, so that the front below is the swipe's.
    delegate.calls.clear();
    // 64 points is one item, hence the offset of 1 at the end. Forty frames take two thirds of a
    // second, about 96 points per second.
    swipe({160, 140}, {165, 76}, 40);  // 64 points up, too slowly to decelerate
    ASSERT_FALSE(delegate.calls.empty());
    EXPECT_EQ(delegate.calls.front(), "willBeginDragging");
    settle();
    EXPECT_EQ(c.scrollOffset(), 1);
}

// Claims touches for itself, as an item with its own controls would.
class TouchHandlingView : public ui::View {
public:
    using ui::View::View;
    bool handlesTouchesBegan() const override { return true; }
    bool handlesTouchesMoved() const override { return true; }
};

// Only reports itself as a scroll view with the given content size; it never moves anything. The
// carousel has to decide from these answers who gets the pan.
class InnerScrollView : public ui::View {
public:
    InnerScrollView(ui::Rect frame, ui::Size content) : ui::View(frame), content_(content) {}
    bool handlesTouchesMoved() const override { return true; }
    bool isScrollView() const override { return true; }
    bool canScroll() const override { return true; }
    ui::Size contentSize() const override { return content_; }

private:
    ui::Size content_;
};

TEST_F(carousel_gestures, ItemsThatHandleTheirOwnTouchesKeepTheirTaps) {
    // Set before makeCarousel, because the item views are requested during the layout in there.
    source.makeView = [](ui::Rect frame) { return std::make_shared<TouchHandlingView>(frame); };
    makeCarousel(ZoetropeTypeLinear, 10, kItemWidth);
    tap(kCentre);
    EXPECT_TRUE(delegate.selected.empty());
}

struct InnerScrollCase {
    const char* name;
    ui::Size content;
    bool carouselDrags;
};
// GoogleTest prints a failing parameter with this, giving the case's name in place of raw bytes.
void PrintTo(const InnerScrollCase& c, std::ostream* os) { *os << c.name; }

class carousel_inner_scroll : public carousel_gestures, public ::testing::WithParamInterface<InnerScrollCase> {};

TEST_P(carousel_inner_scroll, PansOverScrollableContentAreLeftToIt) {
    const InnerScrollCase& k = GetParam();
    source.makeView = [&](ui::Rect frame) { return std::make_shared<InnerScrollView>(frame, k.content); };
    Zoetrope& c = makeCarousel(ZoetropeTypeLinear, 10, kItemWidth);
    swipe({180, 100}, {140, 100}, 8);
    // Either sign counts as a drag, an offset that has moved or a scroll still under way after the
    // lift.
    EXPECT_EQ(c.scrollOffset() != 0 || c.scrolling(), k.carouselDrags);
}

// The items are 64 by 64. Content 500 wide can scroll along the carousel's axis and keeps the pan;
// content 500 high fits across, so the carousel takes it.
INSTANTIATE_TEST_SUITE_P(Cases, carousel_inner_scroll,
                         ::testing::Values(InnerScrollCase{"wide_content_scrolls_itself", {500, 64}, false},
                                           InnerScrollCase{"content_that_fits_lets_the_carousel_drag", {64, 500}, true}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(carousel_gestures, DisabledScrollingRefusesDragsButKeepsTaps) {
    Zoetrope& c = makeCarousel(ZoetropeTypeLinear, 10, kItemWidth);
    c.setScrollEnabled(false);
    // 150 points is more than two items, so a drag that got through would show in the offset.
    swipe({250, 100}, {100, 100}, 10);
    EXPECT_EQ(c.scrollOffset(), 0);
    tap(kRightNeighbour);
    EXPECT_EQ(delegate.selected, std::vector<std::int64_t>{1});
}

TEST_F(carousel_gestures, CarouselDestroyedDuringADragLeavesTheTouchHarmless) {
    makeCarousel(ZoetropeTypeLinear, 10, kItemWidth);
    window->sendTouch(ui::TouchPhase::Began, {250, 100}, now());
    advanceFrames(1);
    window->sendTouch(ui::TouchPhase::Moved, {230, 100}, now());
    ASSERT_TRUE(carousel->dragging());
    carousel->removeFromSuperview();
    // Drops the fixture's own reference in the middle of the touch; TearDown copes with the null
    // pointer.
    carousel.reset();
    // Lets the loop run before the finger moves again, so that work queued by the drag meets the
    // missing carousel.
    advanceFrames(1);
    window->sendTouch(ui::TouchPhase::Moved, {200, 100}, now());
    window->sendTouch(ui::TouchPhase::Ended, {200, 100}, now());
    advance(1);
    EXPECT_EQ(delegate.calls.front(), "willBeginDragging");
    // The last call is still the start of the drag: neither the later touches nor the extra second
    // reported anything.
    EXPECT_EQ(delegate.calls.back(), "willBeginDragging");
}

}  // namespace
}  // namespace carousel_test
