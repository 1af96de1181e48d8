// Scrolling driven through the manual clock: flings, snapping, wrapping,
// rubber-banding, autoscroll and the step timer's life.
#include "tests/carousel/CarouselTestSupport.h"

#include <cmath>
#include <functional>
#include <limits>

namespace carousel_test {
namespace {

// Drives a carousel with scripted touches and direct scroll calls, moves the manual clock, and
// compares offsets, velocities and recorded delegate calls with values worked out by hand. Most
// tests build a carousel, start a motion, check the target it announces, then let it settle and
// check where it rests. The fixture's window, clock and delegate are shared state, so time moves
// only when a test advances it and a touch needs frames around it to have a speed. Offsets are
// counted in items, touches in points, and 64 points make one item.
constexpr double kItemWidth = 64;
// The carousel's centre row in window coordinates.
constexpr double kRowY = 100;

class carousel_physics : public CarouselTest {
protected:
    // Drags left at `itemsPerSecond` for `frames` frames and lifts without pausing.
    void flingLeft(double itemsPerSecond, int frames) {
        // Ten items a second is 640 / 60 = 10.67 points a frame, so 12 frames carry the finger 128
        // points, or two item widths. The carousel scrolls a little less, because the movement
        // that starts a drag is not scrolled.
        const double pointsPerFrame = itemsPerSecond * kItemWidth / 60;
        swipe({250, kRowY}, {250 - pointsPerFrame * frames, kRowY}, frames);
    }
    // Calls other than the per-update scroll reports.
    std::vector<std::string> motionCalls() const {
        // Scroll reports and index changes depend on how many updates happen to run; dropping them
        // leaves a sequence that can be compared whole.
        std::vector<std::string> kept;
        for (const auto& c : delegate.calls)
            if (c != "didScroll" && c != "currentItemIndexDidChange") kept.push_back(c);
        return kept;
    }
};

TEST_F(carousel_physics, FlingDeceleratesToTheNextWholeItem) {
    Zoetrope& c = makeCarousel(ZoetropeTypeLinear, 20, kItemWidth);
    flingLeft(10, 12);
    ASSERT_TRUE(c.decelerating());
    EXPECT_NEAR(c.startVelocity(), 10, 1e-6);
    // At rate 0.95 the glide is 10 / (60 · 0.05) = 3.33 items. The real end is rounded up to a
    // whole item, so the carousel travels up to one item further than this.
    const double distance = c.startVelocity() / (60 * (1 - 0.95));
    EXPECT_NEAR(distance, 10.0 / 3, 1e-6);
    EXPECT_EQ(c.endOffset(), std::ceil(c.startOffset() + distance));
    // Braking evenly from speed v to rest over a distance d takes 2d / v. With v = 10 that is d /
    // 5, measured on the rounded distance and not on the raw glide.
    const double duration = (c.endOffset() - c.startOffset()) / 5;
    EXPECT_NEAR(c.scrollDuration(), duration, 1e-6);

    // The two checks stand 0.02 s either side of the end. That is more than one step of 1/60 s, so
    // neither depends on where a step falls.
    advance(duration - 0.02);
    EXPECT_TRUE(c.decelerating());
    EXPECT_LT(c.scrollOffset(), c.endOffset());
    advance(0.04);
    EXPECT_FALSE(c.decelerating());
    EXPECT_NEAR(c.scrollOffset(), c.endOffset(), 1e-9);
    settle();
    // Right after the deceleration the offset is compared with a tolerance; once settled it has to
    // be the whole number exactly.
    EXPECT_EQ(c.scrollOffset(), c.endOffset());
    EXPECT_EQ(c.currentItemIndex(), static_cast<std::int64_t>(c.endOffset()));
}

TEST_F(carousel_physics, PagingEndsOnePageFromWhereTheFlingStarted) {
    Zoetrope& c = makeCarousel(ZoetropeTypeLinear, 20, kItemWidth);
    c.setPagingEnabled(true);
    flingLeft(10, 12);
    ASSERT_TRUE(c.decelerating());
    // The speed no longer counts: a start of 1.8 ends at 2, where the same fling without paging
    // would glide more than three items.
    EXPECT_EQ(c.endOffset(), std::ceil(c.startOffset()));
}

TEST_F(carousel_physics, DragFlingSnapReportsInOrder) {
    makeCarousel(ZoetropeTypeLinear, 20, kItemWidth);
    flingLeft(10, 12);
    settle();
    // The deceleration is followed by a scrolling animation of its own, which puts the carousel on
    // the item, so both pairs of calls belong to one fling.
    const std::vector<std::string> expected{"willBeginDragging",          "didEndDragging:decelerate",
                                            "willBeginDecelerating",      "didEndDecelerating",
                                            "willBeginScrollingAnimation", "didEndScrollingAnimation"};
    EXPECT_EQ(motionCalls(), expected);

    // Scroll reports fall between the drag's start and the end of the deceleration,
    // and each index change follows the scroll report of its update.
    const auto& calls = delegate.calls;
    EXPECT_EQ(calls.front(), "willBeginDragging");
    EXPECT_EQ(calls[1], "didScroll");
    for (std::size_t i = 0; i < calls.size(); ++i) {
        if (calls[i] == "currentItemIndexDidChange") {
            EXPECT_EQ(calls[i - 1], "didScroll") << i;
        }
    }
}

// One fling that ends in a snap. The rate is part of the case because it shortens the glide: 4
// items/s at rate 0 would cover just 4 / 60 = 0.07 items.
struct ShortFlingCase {
    const char* name;
    double itemsPerSecond;
    int frames;
    double decelerationRate;
    double expectedEnd;
};
// GoogleTest finds this by argument-dependent lookup and prints the case's name in place of its
// raw bytes, so it has to stay in the namespace of the struct.
void PrintTo(const ShortFlingCase& c, std::ostream* os) { *os << c.name; }

class carousel_short_fling : public carousel_physics, public ::testing::WithParamInterface<ShortFlingCase> {};

// Too slow or too short to decelerate: the carousel snaps instead.
TEST_P(carousel_short_fling, SnapsWithAnAnimatedScroll) {
    const ShortFlingCase& k = GetParam();
    Zoetrope& c = makeCarousel(ZoetropeTypeLinear, 20, kItemWidth);
    // The rate has to be in place before the fling, since the lift at its end decides between
    // decelerating and snapping.
    c.setDecelerationRate(k.decelerationRate);
    flingLeft(k.itemsPerSecond, k.frames);
    EXPECT_FALSE(c.decelerating());
    EXPECT_TRUE(c.scrolling());
    EXPECT_TRUE(c.didDrag());
    // The target is known as soon as the finger lifts, before the clock moves again; the check
    // after settling shows that the animation reaches it.
    EXPECT_EQ(c.endOffset(), k.expectedEnd);
    settle();
    EXPECT_EQ(c.scrollOffset(), k.expectedEnd);
}

// The lambda turns the case names into test names, so they must be unique and made of letters,
// digits and underscores. In the second case rounding 0.2 would give 0; the expected 1 shows that
// the fling's direction wins over the nearest item.
INSTANTIATE_TEST_SUITE_P(
    Cases, carousel_short_fling,
    ::testing::Values(
        // 0.575 items dragged at 1.5 items/s: back to the nearest item.
        ShortFlingCase{"slow_fling_snaps_to_nearest", 1.5, 30, 0.95, 1},
        // 0.2 items at 4 items/s without deceleration: one item on in the fling's direction.
        ShortFlingCase{"quick_flick_moves_one_item", 4, 6, 0.0, 1}),
    [](const auto& info) { return std::string(info.param.name); });

// The distance is signed, so it tells the way taken as well as the length.
struct WrapCase {
    std::int64_t from, to;
    double distance;
};

TEST_F(carousel_physics, WrappedScrollsTakeTheShorterWayAndTheDirectOneOnATie) {
    Zoetrope& c = makeCarousel(ZoetropeTypeCylinder, 10, kItemWidth);
    ASSERT_TRUE(c.wrapEnabled());
    // From 9 to 0 the direct way is -9 and the way across the seam +1, so +1 wins. Between 2 and 7
    // both ways are five items long, and the sign of the direct one is expected: +5 going up, -5
    // coming back.
    const WrapCase cases[] = {{9, 0, 1}, {0, 9, -1}, {2, 7, 5}, {7, 2, -5}, {1, 4, 3}};
    for (const WrapCase& k : cases) {
        c.setCurrentItemIndex(k.from);
        c.scrollToItemAtIndex(k.to, true);
        SCOPED_TRACE(::testing::Message() << k.from << " -> " << k.to);
        // The difference is checked, not the end itself, because the end may lie past the list:
        // from 9 to 0 it is 10, which comes back to 0 by the time the carousel rests.
        EXPECT_EQ(c.endOffset() - c.startOffset(), k.distance);
        settle();
        EXPECT_EQ(c.currentItemIndex(), k.to);
        EXPECT_NEAR(c.scrollOffset(), static_cast<double>(k.to), 1e-9);
    }
}

TEST_F(carousel_physics, ClampingWithAndWithoutWrapping) {
    Zoetrope& c = makeCarousel(ZoetropeTypeLinear, 10, kItemWidth);
    EXPECT_EQ(c.clampedIndex(-3), 0);
    EXPECT_EQ(c.clampedIndex(12), 9);
    EXPECT_EQ(c.clampedOffset(9.5), 9);
    // Without wrapping there is no way across the seam, so 9 to 0 is the full -9.
    EXPECT_EQ(c.minScrollDistanceFromIndex(9, 0), -9);
    c.setType(ZoetropeTypeCylinder);
    EXPECT_EQ(c.clampedIndex(-3), 7);
    // A wrapping carousel reduces the index by the item count and gives NSNotFound no special
    // treatment.
    EXPECT_EQ(c.clampedIndex(NSNotFound), NSNotFound % 10);
    EXPECT_DOUBLE_EQ(c.clampedOffset(-0.25), 9.75);
    // Straight back from 9.5 to 0.5 is -9; forward across the seam it is 10 - 9.5 + 0.5 = 1.
    EXPECT_DOUBLE_EQ(c.minScrollDistanceFromOffset(9.5, 0.5), 1);
}

TEST_F(carousel_physics, DraggingPastTheEndMeetsFullResistanceOneBounceDistanceOut) {
    Zoetrope& c = makeCarousel(ZoetropeTypeLinear, 5, kItemWidth);
    // The touches are sent one by one because the resistance depends on the offset before each
    // move, so the size of the single moves matters. The first 12 points only start the drag and
    // leave the offset at 0.
    window->sendTouch(ui::TouchPhase::Began, {100, kRowY}, now());
    advanceFrames(1);
    window->sendTouch(ui::TouchPhase::Moved, {112, kRowY}, now());  // the drag begins
    ASSERT_TRUE(c.dragging());
    advanceFrames(1);
    window->sendTouch(ui::TouchPhase::Moved, {112 + 16, kRowY}, now());
    EXPECT_DOUBLE_EQ(c.scrollOffset(), -0.25);  // full follow at the end itself
    advanceFrames(1);
    window->sendTouch(ui::TouchPhase::Moved, {112 + 16 + 32, kRowY}, now());
    // The 32 points are half an item, scaled by what is left of the bounce distance: 1 - 0.25 =
    // 0.75. The offset becomes -0.25 - 0.375 = -0.625.
    EXPECT_DOUBLE_EQ(c.scrollOffset(), -0.25 - 0.5 * 0.75);  // three quarters of the way is left
    advanceFrames(1);
    window->sendTouch(ui::TouchPhase::Moved, {400, kRowY}, now());
    // The 240 points are 3.75 items, and at 0.375 of the resistance-free follow they would still
    // reach about -2.03, so here the limit itself holds the offset. The velocity is dropped with
    // it, so lifting cannot fling.
    EXPECT_DOUBLE_EQ(c.scrollOffset(), -1);  // held at one bounce distance
    EXPECT_EQ(c.startVelocity(), 0);
    advanceFrames(1);
    window->sendTouch(ui::TouchPhase::Moved, {460, kRowY}, now());
    EXPECT_DOUBLE_EQ(c.scrollOffset(), -1);  // no follow at all any more

    window->sendTouch(ui::TouchPhase::Ended, {460, kRowY}, now());
    settle();
    EXPECT_EQ(c.scrollOffset(), 0);
}

TEST_F(carousel_physics, WithoutBouncesDragsStopAtTheEnd) {
    Zoetrope& c = makeCarousel(ZoetropeTypeLinear, 5, kItemWidth);
    c.setBounces(false);
    // The finger travels 200 points, about three items, past the first item, and the offset is
    // read without settling, so it is the drag itself that stops.
    swipe({100, kRowY}, {300, kRowY}, 10);
    EXPECT_EQ(c.scrollOffset(), 0);
}

TEST_F(carousel_physics, AutoscrollMovesTowardLowerOffsetsAndKeepsTheTimerAlive) {
    Zoetrope& c = makeCarousel(ZoetropeTypeLinear, 10, kItemWidth);
    c.setScrollOffset(5);
    advance(5);  // idle long enough for the step timer to stop
    ASSERT_FALSE(c.isAnimating());
    c.setAutoscroll(0.5);
    // Sixty steps at half an item a second move the offset by 0.5. The extra 0.005 s makes sure
    // the sixtieth step has run without letting in another.
    advance(1.005);  // sixty steps
    EXPECT_NEAR(c.scrollOffset(), 4.5, 1e-9);
    EXPECT_TRUE(c.isAnimating());
    // Ten items' worth of autoscroll against the 4.5 that are left; the timer keeps running at the
    // end, since autoscroll is still set.
    advance(20);
    EXPECT_EQ(c.scrollOffset(), 0);  // clamped at the first item
    EXPECT_TRUE(c.isAnimating());

    c.setType(ZoetropeTypeCylinder);  // wraps
    // Stopping and settling first makes the next sixty steps start from rest at 0, so that half an
    // item downwards lands on 10 - 0.5 = 9.5.
    c.setAutoscroll(0);
    settle();
    c.setAutoscroll(0.5);
    advance(1.005);
    EXPECT_NEAR(c.scrollOffset(), 9.5, 1e-9);
    c.setAutoscroll(0);
    settle();
    EXPECT_FALSE(c.isAnimating());
}

TEST_F(carousel_physics, TouchDuringDecelerationStopsItInPlace) {
    Zoetrope& c = makeCarousel(ZoetropeTypeLinear, 20, kItemWidth);
    flingLeft(10, 12);
    advanceFrames(10);
    ASSERT_TRUE(c.decelerating());
    const double where = c.scrollOffset();
    window->sendTouch(ui::TouchPhase::Began, {160, kRowY}, now());
    EXPECT_FALSE(c.decelerating());
    // The finger stays down for these frames. No snap may start under it, so the offset has to be
    // the same to the bit.
    advanceFrames(12);
    EXPECT_EQ(c.scrollOffset(), where);
}

TEST_F(carousel_physics, StepTimerRunsOnlyWhileSomethingMovesOrTheCarouselIsShown) {
    Zoetrope& c = makeCarousel(ZoetropeTypeLinear, 10, kItemWidth);
    EXPECT_FALSE(c.isAnimating());  // settled and idle
    c.scrollToItemAtIndex(3, true);
    EXPECT_TRUE(c.isAnimating());
    settle();
    EXPECT_FALSE(c.isAnimating());
    EXPECT_EQ(c.scrollOffset(), 3);

    c.removeFromSuperview();
    // Setting autoscroll starts the timer even outside a window. It is the act of leaving the
    // superview that stops it, as the second removal shows with autoscroll still at 1.
    c.setAutoscroll(1);
    EXPECT_TRUE(c.isAnimating());
    window->addSubview(carousel);
    c.removeFromSuperview();
    EXPECT_FALSE(c.isAnimating());
}

TEST_F(carousel_physics, ScrollsWithoutDurationJumpSilently) {
    Zoetrope& c = makeCarousel(ZoetropeTypeLinear, 10, kItemWidth);
    c.scrollToItemAtIndex(4, false);
    EXPECT_EQ(c.scrollOffset(), 4);
    EXPECT_FALSE(c.scrolling());
    EXPECT_EQ(motionCalls(), std::vector<std::string>{});
    EXPECT_EQ(delegate.distinctCalls(), (std::vector<std::string>{"didScroll", "currentItemIndexDidChange"}));
    // A duration of 0 acts like the unanimated call: 4 + 2 is reached before the clock moves.
    c.scrollByNumberOfItems(2, 0);
    EXPECT_EQ(c.scrollOffset(), 6);
}

TEST_F(carousel_physics, ScrollByItemsCountsFromTheItemBoundary) {
    Zoetrope& c = makeCarousel(ZoetropeTypeLinear, 10, kItemWidth);
    struct Case {
        std::int64_t count;
        double end;
    };
    // From 2.3, forward counts start at 2 and backward counts at 3, so +2 ends at 4 and -1 at 2. A
    // count of 0 goes to the nearest item, and -4 would end at -1 but is clamped to 0.
    for (const Case k : {Case{0, 2}, Case{2, 4}, Case{-1, 2}, Case{-4, 0}}) {
        c.setScrollOffset(2.3);
        c.scrollByNumberOfItems(k.count, 0.3);
        EXPECT_NEAR(c.endOffset(), k.end, 1e-12) << k.count;
    }
}

TEST_F(carousel_physics, AnimatedScrollFollowsTheEaseInOutCurve) {
    Zoetrope& c = makeCarousel(ZoetropeTypeLinear, 10, kItemWidth);
    // The values fit a cubic curve, 0.5 · (2t)³ in the first half and its mirror image in the
    // second. They are exact in binary, hence the plain equality.
    EXPECT_EQ(Zoetrope::easeInOut(0.25), 0.0625);
    EXPECT_EQ(Zoetrope::easeInOut(0.5), 0.5);
    EXPECT_EQ(Zoetrope::easeInOut(0.75), 0.9375);
    c.scrollToItemAtIndexDuration(8, 1.0);
    // The fifteenth step falls at 0.25 s and the next only at 0.267 s, so 0.251 s reads the curve
    // at exactly a quarter; 0.751 s does the same for three quarters.
    advance(0.251);  // the step at a quarter of the way
    EXPECT_NEAR(c.scrollOffset(), 8 * 0.0625, 1e-9);
    advance(0.5);
    EXPECT_NEAR(c.scrollOffset(), 8 * 0.9375, 1e-9);
}

// Rates inside 0..1 glide exactly v / (60 · (1 - rate)); a rate of 1 or more
// would keep all speed and never stop, so it glides as 0.99 does; a rate below
// 0 brakes fully, as 0 does.
TEST_F(carousel_physics, EveryDecelerationRateComesToRest) {
    constexpr double kInfinity = std::numeric_limits<double>::infinity();
    struct Case {
        double rate;
        double effectiveRate;
    };
    const Case cases[] = {
        {0, 0}, {0.5, 0.5}, {0.95, 0.95}, {0.9999, 0.9999},                       // kept as they are
        {1, 0.99}, {1.5, 0.99}, {kInfinity, 0.99}, {-0.5, 0}, {-kInfinity, 0},  // would never stop, or brake
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.rate);
        Zoetrope& c = makeCarousel(ZoetropeTypeCylinder, 10, kItemWidth);  // wraps: no end stops the glide
        c.setDecelerationRate(k.rate);
        flingLeft(10, 12);
        ASSERT_TRUE(c.decelerating());
        EXPECT_EQ(c.decelerationDistance(), c.startVelocity() / (60 * (1 - k.effectiveRate)));
        EXPECT_GT(c.endOffset(), c.startOffset());  // in the direction of the fling
        EXPECT_EQ(c.decelerationRate(), k.rate);    // the setting itself is kept as given

        // Twice the distance over the speed, 2 · v / (60 · (1 - rate)) / v, leaves the speed out:
        // 0.67 s at 0.95 but 333 s at 0.9999. Rounding up to a whole item adds less than 0.2 s at
        // 10 items/s, which the extra second covers.
        const double glide = 1 / (30 * (1 - k.effectiveRate));  // seconds, whatever the speed
        advance(glide + 1);
        settle();
        EXPECT_FALSE(c.isAnimating());
        EXPECT_EQ(c.scrollOffset(), static_cast<double>(c.currentItemIndex()));
        carousel->removeFromSuperview();
    }
}

// Whatever a drag or a client asks for, the offset stays a number inside the
// list and the carousel keeps working.
TEST_F(carousel_physics, HugeAndNonFiniteMotionKeepsTheOffsetInsideTheList) {
    constexpr double kInfinity = std::numeric_limits<double>::infinity();
    constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
    // Builds an action that drags to the given x. The ordinary 12-point move comes first, so the
    // extreme coordinate arrives while the carousel is already dragging, and again with the lift.
    auto drag = [this](double toX) {
        return [this, toX](Zoetrope&) {
            window->sendTouch(ui::TouchPhase::Began, {160, kRowY}, now());
            advanceFrames(1);
            window->sendTouch(ui::TouchPhase::Moved, {148, kRowY}, now());  // the drag begins
            advanceFrames(1);
            window->sendTouch(ui::TouchPhase::Moved, {toX, kRowY}, now());
            advanceFrames(1);
            window->sendTouch(ui::TouchPhase::Ended, {toX, kRowY}, now());
        };
    };
    struct Case {
        const char* name;
        std::function<void(Zoetrope&)> act;
    };
    const Case cases[] = {
        {"drag 3e307 points", drag(3e307)},
        {"drag -3e307 points", drag(-3e307)},
        {"drag to infinity", drag(kInfinity)},
        {"drag to NaN", drag(kNaN)},
        {"set offset NaN", [](Zoetrope& c) { c.setScrollOffset(kNaN); }},
        {"set offset infinity", [](Zoetrope& c) { c.setScrollOffset(kInfinity); }},
        {"set offset 1e300", [](Zoetrope& c) { c.setScrollOffset(1e300); }},
        {"set offset -1e300", [](Zoetrope& c) { c.setScrollOffset(-1e300); }},
        {"scroll to NaN", [](Zoetrope& c) { c.scrollToOffset(kNaN, 0.4); }},
        {"scroll to -infinity", [](Zoetrope& c) { c.scrollToOffset(-kInfinity, 0.4); }},
        {"scroll to 1e308", [](Zoetrope& c) { c.scrollToOffset(1e308, 0.4); }},
        {"scroll by -1e308 at once", [](Zoetrope& c) { c.scrollByOffset(-1e308, 0); }},
        {"scroll by 1e308 twice", [](Zoetrope& c) {
             // Two such steps add up to 2e308, beyond the largest double, unless the first one is
             // brought back into the list before the second is added.
             c.scrollByOffset(1e308, 0);
             c.scrollByOffset(1e308, 0.4);
         }},
    };
    for (const std::int64_t type : {ZoetropeTypeLinear, ZoetropeTypeCylinder}) {
        for (const Case& k : cases) {
            SCOPED_TRACE(::testing::Message() << k.name << (type == ZoetropeTypeLinear ? ", linear" : ", wrapping"));
            Zoetrope& c = makeCarousel(type, 10, kItemWidth);
            c.setScrollOffset(3);
            k.act(c);
            settle();
            EXPECT_FALSE(c.isAnimating());
            EXPECT_TRUE(std::isfinite(c.scrollOffset())) << c.scrollOffset();
            // One bounce distance past either end is the furthest an offset may lie; the last of
            // the ten items is at 9.
            EXPECT_GE(c.scrollOffset(), -c.bounceDistance());
            EXPECT_LE(c.scrollOffset(), 9 + c.bounceDistance());
            EXPECT_TRUE(std::isfinite(c.startVelocity()));
            EXPECT_FALSE(c.itemViews().empty());
            // A NaN or infinity left behind in a start, an end or a velocity would spoil this
            // ordinary scroll even if the offset looked right before.
            c.scrollToItemAtIndex(5, true);
            settle();
            EXPECT_EQ(c.scrollOffset(), 5);  // still scrolls as before
            carousel->removeFromSuperview();
        }
    }
}

}  // namespace
}  // namespace carousel_test
