// Which indexes are loaded, how views are recycled, front-to-back order, hit
// testing and changes of the item set.
#include "tests/carousel/CarouselTestSupport.h"

#include <algorithm>
#include <cmath>
#include <numeric>
#include <set>

namespace carousel_test {
namespace {

using carousel_items = CarouselTest;

// Both ends are included: range(0, 6) holds seven indexes. With to = from - 1 the result is empty.
std::vector<std::int64_t> range(std::int64_t from, std::int64_t to) {
    std::vector<std::int64_t> r(static_cast<std::size_t>(to - from + 1));
    std::iota(r.begin(), r.end(), from);
    return r;
}

struct VisibleCase {
    const char* name;
    std::int64_t type;
    std::int64_t items;
    double visibleOption;  // NaN: not answered
    std::int64_t expected;
};
void PrintTo(const VisibleCase& c, std::ostream* os) { *os << c.name; }

class carousel_visible_count : public CarouselTest, public ::testing::WithParamInterface<VisibleCase> {};

// Worked cases: a linear carousel fits 320 / 64 = 5 items and adds 2, giving 7, but with three
// items the count stops at 3. A delegate's 4.7 is cut to 4, and its 50 is limited to the 20 items.
TEST_P(carousel_visible_count, IndexesConsideredForLoading) {
    const VisibleCase& k = GetParam();
    // NaN leaves the option out of the table, so the delegate hands back the default it was given.
    // This must happen before makeCarousel, whose layout already asks for options.
    if (!std::isnan(k.visibleOption)) delegate.options[ZoetropeOptionVisibleCount] = k.visibleOption;
    Zoetrope& c = makeCarousel(k.type, k.items, 64);
    EXPECT_EQ(c.numberOfVisibleItems(), k.expected);
}

// A 320-point-wide carousel of 64-point items: five fit across.
INSTANTIATE_TEST_SUITE_P(
    Cases, carousel_visible_count,
    ::testing::Values(VisibleCase{"linear_fits_five_plus_two", ZoetropeTypeLinear, 20, NAN, 7},
                      VisibleCase{"linear_clamped_to_items", ZoetropeTypeLinear, 3, NAN, 3},
                      VisibleCase{"cover_flow_quarter_spacing", ZoetropeTypeCoverFlow1, 40, NAN, 22},
                      VisibleCase{"cover_flow_capped", ZoetropeTypeCoverFlow2, 100, NAN, 22},
                      VisibleCase{"cylinder_whole_circle", ZoetropeTypeCylinder, 10, NAN, 10},
                      VisibleCase{"inverted_cylinder_front_half", ZoetropeTypeInvertedCylinder, 11, NAN, 6},
                      VisibleCase{"wheel_bigger_than_view", ZoetropeTypeWheel, 100, NAN, 9},
                      VisibleCase{"time_machine_thirty", ZoetropeTypeTimeMachine, 100, NAN, 30},
                      VisibleCase{"option_truncated", ZoetropeTypeLinear, 20, 4.7, 4},
                      VisibleCase{"option_clamped_to_items", ZoetropeTypeLinear, 20, 50, 20},
                      VisibleCase{"no_items", ZoetropeTypeLinear, 0, NAN, 0}),
    [](const auto& info) { return std::string(info.param.name); });

// Seven indexes are loaded. At offset 10 they reach three to each side, 7 to 13. At 0 and 19 the
// window would run past an end, so it is moved inwards and stays seven wide.
TEST_F(carousel_items, WindowOfLoadedIndexesStaysInsideTheItems) {
    Zoetrope& c = makeCarousel(ZoetropeTypeLinear, 20, 64);
    EXPECT_EQ(c.indexesForVisibleItems(), range(0, 6));
    c.setScrollOffset(10);
    EXPECT_EQ(c.indexesForVisibleItems(), range(7, 13));
    c.setScrollOffset(19);
    EXPECT_EQ(c.indexesForVisibleItems(), range(13, 19));
    EXPECT_EQ(c.currentItemView(), c.itemViewAtIndex(19));
}

TEST_F(carousel_items, WrappedWindowCrossesTheSeam) {
    Zoetrope& c = makeCarousel(ZoetropeTypeCylinder, 40, 64);  // 15 slots
    ASSERT_EQ(c.numberOfVisibleItems(), 15);
    c.setScrollOffset(1);
    // Fifteen slots around index 1 run from -6 to 8. The six negative ones wrap by adding 40 and
    // become 34 to 39, which sort after 0 to 8.
    std::vector<std::int64_t> expected = range(0, 8);
    for (std::int64_t i = 34; i <= 39; ++i) expected.push_back(i);
    EXPECT_EQ(c.indexesForVisibleItems(), expected);
}

TEST_F(carousel_items, TimeMachineLoadsOnlyItemsThatAreNotFadedOut) {
    Zoetrope& c = makeCarousel(ZoetropeTypeTimeMachine, 100, 64);
    c.setScrollOffset(50);
    // Thirty indexes 35..64 are considered; from 51 on the items are faded out.
    EXPECT_EQ(c.indexesForVisibleItems(), range(35, 50));
    // Half a step further the window starts at 36, and item 51 is no longer faded out, so it is
    // loaded too.
    c.setScrollOffset(50.5);
    EXPECT_EQ(c.indexesForVisibleItems(), range(36, 51));
}

TEST_F(carousel_items, UnloadedViewsAreOfferedForReuseAndLeaveThePool) {
    Zoetrope& c = makeCarousel(ZoetropeTypeLinear, 20, 64);
    std::set<ui::View*> firstViews;
    for (const auto& [index, view] : c.itemViews()) firstViews.insert(view.get());
    // Forgets the offers of the first layout, so only those made by the jump are counted.
    source.offeredViews.clear();

    c.setScrollOffset(10);
    // The window goes from 0..6 to 7..13 without overlap, so all seven views leave and seven are
    // requested.
    ASSERT_EQ(source.offeredViews.size(), 7u);
    std::set<ui::View*> offered(source.offeredViews.begin(), source.offeredViews.end());
    EXPECT_EQ(offered, firstViews);
    EXPECT_EQ(c.itemViewPoolSize(), 0u);
    std::set<ui::View*> nowLoaded;
    for (const auto& [index, view] : c.itemViews()) nowLoaded.insert(view.get());
    // The same seven views are shown again: the source returned each one it was offered and made
    // no new ones.
    EXPECT_EQ(nowLoaded, firstViews);
    // A pooled view has no container; a loaded one sits alone in its own.
    for (const auto& [index, view] : c.itemViews()) {
        // Has to be an ASSERT, since the next lines follow this pointer.
        ASSERT_NE(view->superview(), nullptr);
        EXPECT_EQ(view->superview()->superview(), c.contentView().get());
        EXPECT_EQ(view->superview()->subviews().size(), 1u);
    }
}

TEST_F(carousel_items, OfferedViewLeavesThePoolEvenWhenNotReused) {
    Zoetrope& c = makeCarousel(ZoetropeTypeLinear, 20, 64);
    // Switched off only after the first layout; from here on the source makes a new view whatever
    // it is offered.
    source.reuse = false;
    c.setScrollOffset(6);  // 0..2 go to the pool, 7..9 come in
    EXPECT_EQ(c.indexesForVisibleItems(), range(3, 9));
    EXPECT_EQ(c.itemViewPoolSize(), 0u);
    // The last three requests each came with a pooled view. The source ignored them, and still
    // none went back to the pool.
    EXPECT_EQ(std::count(source.offeredViews.end() - 3, source.offeredViews.end(), nullptr), 0);
    c.setScrollOffset(9);
    EXPECT_EQ(c.indexesForVisibleItems(), range(6, 12));
    EXPECT_EQ(c.itemViewPoolSize(), 0u);
}

TEST_F(carousel_items, PlaceholderIndexesMapToPlaceholderSlots) {
    source.placeholders = 4;
    Zoetrope& c = makeCarousel(ZoetropeTypeLinear, 10, 64);
    ASSERT_EQ(c.numberOfPlaceholdersToShow(), 4);
    // Two slots before the first item, two after the last.
    EXPECT_EQ(c.indexesForVisibleItems(), range(-2, 4));
    // Slots 10 and 11 follow the last item, so the window of seven ends at 11 and starts at 5.
    c.setScrollOffset(9);
    EXPECT_EQ(c.indexesForVisibleItems(), range(5, 11));
    // The source sees placeholders numbered from 0: slots -2 and -1 ask for 0 and 1, slots 10 and
    // 11 for 2 and 3.
    EXPECT_EQ(source.placeholderRequests, (std::vector<std::int64_t>{0, 1, 2, 3}));

    // Placeholders are not shown when the carousel wraps.
    c.setType(ZoetropeTypeCylinder);
    EXPECT_EQ(c.numberOfPlaceholdersToShow(), 0);
}

TEST_F(carousel_items, PlaceholdersAtTheEndsAreLoadedAndPooledSeparately) {
    source.placeholders = 2;
    Zoetrope& c = makeCarousel(ZoetropeTypeLinear, 10, 64);
    // Two placeholders give one slot at each end, -1 and 10.
    EXPECT_EQ(c.indexesForVisibleItems(), range(-1, 5));
    c.setScrollOffset(5);
    // The window moves from -1..5 to 2..8. Slot -1 and items 0 and 1 leave while 6, 7 and 8 come
    // in; the placeholder finds no taker, as the items have a pool of their own.
    EXPECT_EQ(c.placeholderViewPoolSize(), 1u);
    EXPECT_EQ(c.itemViewPoolSize(), 0u);  // the two items that left were reused at once
}

// Linear items all sit at the same depth: the nearer to the current item, the
// further forward.
TEST_F(carousel_items, EqualDepthItemsNearTheCurrentOneGoOnTop) {
    Zoetrope& c = makeCarousel(ZoetropeTypeLinear, 5, 64);
    c.setScrollOffset(2);
    const auto& order = c.contentView()->subviews();
    ASSERT_EQ(order.size(), 5u);
    // Gives the item index of the container at a position in the drawing order, where 0 is the
    // rearmost.
    auto indexAt = [&](std::size_t position) { return c.indexOfItemViewOrSubview(order[position]->subviews().back().get()); };
    EXPECT_EQ(indexAt(4), 2);
    // Items 1 and 3 are equally near to 2, so either may lie above the other; the sets accept both
    // orders. The same goes for 0 and 4.
    EXPECT_EQ((std::set<std::int64_t>{indexAt(2), indexAt(3)}), (std::set<std::int64_t>{1, 3}));
    EXPECT_EQ((std::set<std::int64_t>{indexAt(0), indexAt(1)}), (std::set<std::int64_t>{0, 4}));
}

TEST_F(carousel_items, CylinderItemsAreOrderedBackToFront) {
    Zoetrope& c = makeCarousel(ZoetropeTypeCylinder, 12, 64);
    c.setScrollOffset(3);
    std::vector<double> depths;
    for (const auto& container : c.contentView()->subviews()) {
        const ui::Transform3D& t = container->transform();
        // The z that the transform gives the point (1, 1, 1), used as the measure of depth.
        depths.push_back(t.m13 + t.m23 + t.m33 + t.m43);
    }
    EXPECT_TRUE(std::is_sorted(depths.begin(), depths.end()));
    // The last subview is drawn on top, and that has to be the centred item.
    EXPECT_EQ(c.contentView()->subviews().back().get(), c.containerForIndex(3));
}

// The points are in the carousel's own coordinates, with its middle at (160, 50), not in window
// coordinates like the taps of the gesture tests.
TEST_F(carousel_items, HitTestingFindsTheFrontMostItemUnderThePoint) {
    Zoetrope& c = makeCarousel(ZoetropeTypeCoverFlow1, 10, 64);
    c.setScrollOffset(4);
    // The centred item covers the middle; neighbours overlap its edges but lie behind it.
    EXPECT_EQ(c.itemViewAtPoint({160, 50}), c.itemViewAtIndex(4));
    // 25 points from the middle, within the centred item's half width of 32.
    EXPECT_EQ(c.itemViewAtPoint({185, 50}), c.itemViewAtIndex(4));
    EXPECT_EQ(c.itemViewAtPoint({160, 95}), nullptr);  // below every item
    // 42 points from the middle is past the centred item's edge, so the neighbour behind it is
    // found.
    EXPECT_EQ(c.indexOfItemView(c.itemViewAtPoint({202, 50}).get()), 5);
}

TEST_F(carousel_items, ReloadItemReplacesTheViewInPlace) {
    Zoetrope& c = makeCarousel(ZoetropeTypeLinear, 10, 64);
    ui::View* container = c.containerForIndex(1);
    // Holding a reference keeps the old view valid for the checks after it has been replaced.
    const ui::View::Ptr old = c.itemViewAtIndex(1);
    // With reuse on, the source could return an offered view, and the test needs a new one.
    source.reuse = false;
    c.reloadItemAtIndex(1, true);
    EXPECT_EQ(c.containerForIndex(1), container);
    EXPECT_NE(c.itemViewAtIndex(1), old);
    EXPECT_EQ(old->superview(), nullptr);
    EXPECT_EQ(c.itemViewPoolSize(), 1u);
    // The animated form runs as a transition on the container's layer, still under way after 0.2
    // seconds.
    EXPECT_TRUE(container->layer().transitionProgress(now() + 0.2).has_value());
}

TEST_F(carousel_items, InsertShiftsLaterItemsUp) {
    Zoetrope& c = makeCarousel(ZoetropeTypeLinear, 5, 64);
    const ui::View::Ptr second = c.itemViewAtIndex(1);
    c.insertItemAtIndex(1, false);
    // The carousel keeps its own count: the source still answers 5.
    EXPECT_EQ(c.numberOfItems(), 6);
    EXPECT_EQ(c.itemViewAtIndex(2), second);
    EXPECT_NE(c.itemViewAtIndex(1), second);
    EXPECT_EQ(c.indexesForVisibleItems(), range(0, 5));
    // At offset 0, item 2 stands two widths from the middle: 2 * 64 = 128.
    EXPECT_NEAR(c.containerForIndex(2)->transform().m41, 128, 1e-9);
}

TEST_F(carousel_items, AnimatedInsertSlidesItemsToTheirNewPlaces) {
    Zoetrope& c = makeCarousel(ZoetropeTypeLinear, 5, 64);
    c.insertItemAtIndex(0, true);
    // The former item 0, now at index 1, which has to travel from 0 to 64.
    ui::View* moved = c.containerForIndex(1);
    EXPECT_NEAR(moved->transform().m41, 64, 1e-9);  // model value at once
    // The drawn position lags behind the model value until the animation ends.
    EXPECT_LT(moved->layer().presentationTransform(now() + 0.2).m41, 64);
    advance(0.5);
    EXPECT_NEAR(moved->layer().presentationTransform(now()).m41, 64, 1e-9);
}

TEST_F(carousel_items, RemoveClosesTheGapAndPoolsTheView) {
    Zoetrope& c = makeCarousel(ZoetropeTypeLinear, 5, 64);
    // References keep both views alive, so they can be compared after the removal.
    const ui::View::Ptr removed = c.itemViewAtIndex(1);
    const ui::View::Ptr third = c.itemViewAtIndex(2);
    c.removeItemAtIndex(1, false);
    EXPECT_EQ(c.numberOfItems(), 4);
    // The view that was at index 2 moves down by one with its contents unchanged.
    EXPECT_EQ(c.itemViewAtIndex(1), third);
    EXPECT_EQ(c.indexOfItemView(removed.get()), NSNotFound);
    EXPECT_EQ(c.itemViewPoolSize(), 1u);
    EXPECT_EQ(c.contentView()->subviews().size(), 4u);
}

TEST_F(carousel_items, AnimatedRemoveFadesTheItemOutFirst) {
    Zoetrope& c = makeCarousel(ZoetropeTypeLinear, 5, 64);
    ui::View* fading = c.containerForIndex(1);
    c.removeItemAtIndex(1, true);
    // The count drops at once, while the container stays on screen until its fade is over and only
    // then gives its view to the pool.
    EXPECT_EQ(c.numberOfItems(), 4);
    EXPECT_EQ(c.contentView()->subviews().size(), 5u);  // still fading
    EXPECT_EQ(c.itemViewPoolSize(), 0u);
    advance(0.1);
    EXPECT_EQ(c.contentView()->subviews().size(), 4u);
    // The pointer is only compared, never followed, as the container may be gone by now.
    EXPECT_EQ(std::count_if(c.contentView()->subviews().begin(), c.contentView()->subviews().end(),
                            [&](const ui::View::Ptr& v) { return v.get() == fading; }),
              0);
    EXPECT_EQ(c.itemViewPoolSize(), 1u);
    // Gives the remaining items time to slide together before the loaded indexes are checked.
    advance(0.5);
    EXPECT_EQ(c.indexesForVisibleItems(), range(0, 3));
}

TEST_F(carousel_items, RemovingTheLastItemLeavesAnEmptyCarousel) {
    Zoetrope& c = makeCarousel(ZoetropeTypeLinear, 1, 64);
    c.removeItemAtIndex(0, false);
    EXPECT_EQ(c.numberOfItems(), 0);
    // With no items left there is no valid index, and the offset becomes -1.
    EXPECT_EQ(c.scrollOffset(), -1);
    EXPECT_TRUE(c.itemViews().empty());
    // Nothing is left to remove: the count must not go negative.
    c.removeItemAtIndex(0, false);
    EXPECT_EQ(c.numberOfItems(), 0);
}

TEST_F(carousel_items, ReloadDataStartsAfresh) {
    Zoetrope& c = makeCarousel(ZoetropeTypeLinear, 20, 64);
    c.setScrollOffset(10);
    source.count = 3;
    source.itemRequests.clear();
    c.reloadData();
    // reloadData drops the old views at once and reads the new count; new views come only with the
    // next layout.
    EXPECT_TRUE(c.itemViews().empty());
    EXPECT_TRUE(c.contentView()->subviews().empty());
    EXPECT_EQ(c.numberOfItems(), 3);
    c.layoutIfNeeded();
    settle();
    // Offset 10 no longer exists among three items, so it ends at the last one, index 2.
    EXPECT_EQ(c.scrollOffset(), 2);
    EXPECT_EQ(c.indexesForVisibleItems(), range(0, 2));
    EXPECT_DOUBLE_EQ(c.itemWidth(), 64);  // kept from before
}

TEST_F(carousel_items, MissingViewsBecomeEmptyViewsAndTheWidthIsMeasuredOnce) {
    // Returns a view for index 0 alone and null for the others, so only that first view can supply
    // a width.
    class NullSource : public ViewSource {
    public:
        ui::View::Ptr viewForItemAtIndex(Zoetrope&, std::int64_t index, ui::View::Ptr) override {
            itemRequests.push_back(index);
            return index == 0 ? ui::View::make({0, 0, 50, 40}) : nullptr;
        }
    } nulls;
    nulls.count = 4;
    carousel = Zoetrope::make({0, 0, 320, 100});
    carousel->setDataSource(&nulls);
    carousel->layoutIfNeeded();
    // No delegate is set here, so the width comes from the first view, 50 points.
    EXPECT_DOUBLE_EQ(carousel->itemWidth(), 50);
    ASSERT_EQ(carousel->itemViews().size(), 4u);
    for (const auto& [index, view] : carousel->itemViews()) EXPECT_NE(view, nullptr);
    EXPECT_EQ(carousel->containerForIndex(1)->bounds().size, (ui::Size{50, 0}));
}

TEST_F(carousel_items, WithoutADataSourceNothingIsLaidOut) {
    carousel = Zoetrope::make({0, 0, 320, 100});
    carousel->setDelegate(&delegate);
    carousel->layoutIfNeeded();
    // An explicit reload must be as harmless as the layout: no views, no calls to the delegate,
    // and a current index of -1.
    carousel->reloadData();
    EXPECT_TRUE(carousel->itemViews().empty());
    EXPECT_EQ(carousel->currentItemIndex(), -1);
    EXPECT_EQ(carousel->currentItemView(), nullptr);
    EXPECT_TRUE(delegate.calls.empty());
}

}  // namespace
}  // namespace carousel_test
