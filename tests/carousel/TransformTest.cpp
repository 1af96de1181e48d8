// Item placement per carousel type, from the geometric definitions: where the
// centre of an item at a given offset lands, its tilt, fades and backfaces.
#include "tests/carousel/CarouselTestSupport.h"

#include <cmath>
#include <cstring>

namespace carousel_test {
namespace {

// Suite names carry the folder prefix so that ctest -R carousel_ selects them.
using carousel_layout = CarouselTest;

constexpr double kPi = 3.141592653589793;
constexpr double kItemWidth = 64;
constexpr int kItems = 10;  // fewer than the slots a 320-point circle offers, so they share the full arc

// Radius that fits kItems items of kItemWidth around the circle, with the
// single-precision tangent the engine uses.
double fittingRadius() {
    // Half of one item's share of the circle, π / 10. Being a float it selects the
    // single-precision tangent; the radius comes to about 98.5 points.
    const float halfStep = static_cast<float>(2 * kPi * 0.5 / kItems);
    return kItemWidth * 0.5 / static_cast<double>(std::tan(halfStep));
}

// An expected translation in points, for an item `offset` places from the centre. The three
// coordinates are compared with m41, m42 and m43 as they stand, with no perspective division.
struct Placement {
    const char* name;
    std::int64_t type;
    bool vertical;
    double offset;
    double x, y, z;  // where the item's centre goes
};
void PrintTo(const Placement& c, std::ostream* os) { *os << c.name; }

std::vector<Placement> placements() {
    const double r = fittingRadius();
    // The radius of a circle whose circumference is the ten item widths end to end: 640 / 2π,
    // about 101.9 points. It needs no tangent, unlike the radius of the other circular types.
    const double wheel = kItemWidth * kItems / (2 * kPi);
    // These are floats on purpose. 0.9f differs from 0.9 by about 2e-8, which over 32 points is
    // far more than the tolerance of 1e-9.
    const float tilt = 0.9f, timeTilt = 0.3f;
    auto angle = [](double o) { return 2 * kPi * o / kItems; };
    // Neighbours stand a quarter of an item apart, and the swing pushes the sides out by up to
    // 0.45 of an item. At offset 3 that is 64 · (0.75 + 0.45) = 76.8; at -0.5 the swing is halved,
    // giving -22.4.
    auto coverX = [&](double o) { return kItemWidth * (0.25 * o + tilt * std::clamp(o, -1.0, 1.0) * 0.5); };
    // The inverted types mirror the depth or the wheel's bend. Cylinder items sit 0.01 off the
    // radius, outwards or inwards, and wheel items get a depth of 0.01 per item of offset, with
    // the sign turned for the inverted wheel, so -2 gives -0.02 on the wheel that bends the other
    // way.
    return {
        {"linear", ZoetropeTypeLinear, false, 2, 128, 0, 0},
        {"linear_vertical", ZoetropeTypeLinear, true, -1.5, 0, -96, 0},
        {"rotary", ZoetropeTypeRotary, false, 1, r * std::sin(angle(1)), 0, r * std::cos(angle(1)) - r},
        {"inverted_rotary", ZoetropeTypeInvertedRotary, false, 1, r * std::sin(angle(1)), 0, r - r * std::cos(angle(1))},
        {"cylinder", ZoetropeTypeCylinder, false, 2, (r + 0.01) * std::sin(angle(2)), 0,
         (r + 0.01) * std::cos(angle(2)) - r},
        {"cylinder_vertical", ZoetropeTypeCylinder, true, 2, 0, (r + 0.01) * std::sin(angle(2)),
         (r + 0.01) * std::cos(angle(2)) - r},
        {"inverted_cylinder", ZoetropeTypeInvertedCylinder, false, 2, (r - 0.01) * std::sin(angle(2)), 0,
         r - (r - 0.01) * std::cos(angle(2))},
        {"wheel", ZoetropeTypeWheel, false, 1, wheel * std::sin(angle(1)), wheel * (1 - std::cos(angle(1))), 0.01},
        {"wheel_vertical", ZoetropeTypeWheel, true, 1, wheel * std::cos(angle(1)) - wheel, wheel * std::sin(angle(1)),
         0.01},
        {"inverted_wheel", ZoetropeTypeInvertedWheel, false, -2, wheel * std::sin(angle(-2)),
         -wheel * (1 - std::cos(angle(-2))), -0.02},
        {"cover_flow_side", ZoetropeTypeCoverFlow1, false, 3, coverX(3), 0, -32},
        {"cover_flow_between", ZoetropeTypeCoverFlow1, false, -0.5, coverX(-0.5), 0, -16},
        {"time_machine", ZoetropeTypeTimeMachine, false, -2, timeTilt * -2 * kItemWidth, 0, -2 * kItemWidth},
        {"inverted_time_machine", ZoetropeTypeInvertedTimeMachine, false, 2, timeTilt * 2 * kItemWidth, 0,
         -2 * kItemWidth},
        {"inverted_time_machine_vertical", ZoetropeTypeInvertedTimeMachine, true, -1, 0, -timeTilt * kItemWidth,
         kItemWidth},
    };
}

// Gives each placement its own test, so one type going wrong does not hide the others.
class carousel_transform : public CarouselTest, public ::testing::WithParamInterface<Placement> {};

TEST_P(carousel_transform, ItemCentreLandsWhereTheTypeDefinesIt) {
    const Placement& p = GetParam();
    Zoetrope& c = makeCarousel(p.type, kItems, kItemWidth);
    c.setVertical(p.vertical);
    // The expected positions divide the circle into kItems steps. With any other slot count the
    // angles would differ and all circular rows would fail for a reason that has nothing to do
    // with placement.
    ASSERT_EQ(c.circularCarouselItemCount(), kItems);

    const ui::Transform3D t = c.transformForItemViewWithOffset(p.offset);
    EXPECT_NEAR(t.m41, p.x, 1e-9);
    EXPECT_NEAR(t.m42, p.y, 1e-9);
    EXPECT_NEAR(t.m43, p.z, 1e-9);
}

// The table is computed by placements() when the tests are registered, before any carousel exists,
// so it can draw on constants but not on the fixture.
INSTANTIATE_TEST_SUITE_P(Types, carousel_transform, ::testing::ValuesIn(placements()),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(carousel_layout, RotaryRadiusUsesTheSinglePrecisionTangent) {
    Zoetrope& c = makeCarousel(ZoetropeTypeRotary, kItems, kItemWidth);
    const double angle = 2 * kPi / kItems;
    const double doubleRadius = kItemWidth * 0.5 / std::tan(kPi / kItems);
    const double x = c.transformForItemViewWithOffset(1).m41;
    EXPECT_NEAR(x, fittingRadius() * std::sin(angle), 1e-9);
    // The second check keeps the first honest: the radius from the double tangent has to miss the
    // measured x by more than 1e-7, so the two precisions really can be told apart.
    EXPECT_GT(std::fabs(x - doubleRadius * std::sin(angle)), 1e-7);
}

TEST_F(carousel_layout, CoverFlowTurnsSideItemsByTheTilt) {
    Zoetrope& c = makeCarousel(ZoetropeTypeCoverFlow1, kItems, kItemWidth);
    // The tilt is a share of a quarter turn: 0.9 · 90° = 81°, negative for items on the right. An
    // offset of 2 turns no further than 1 would.
    const double angle = static_cast<double>(0.9f) * -kPi / 2;  // offset >= 1 swings fully
    const ui::Transform3D t = c.transformForItemViewWithOffset(2);
    EXPECT_NEAR(t.m11, std::cos(angle), 1e-12);
    // A turn about the y axis puts -sin into m13, so the negative angle gives a positive entry
    // here.
    EXPECT_NEAR(t.m13, -std::sin(angle), 1e-12);
    const ui::Transform3D centred = c.transformForItemViewWithOffset(0);
    EXPECT_NEAR(centred.m11, 1, 1e-12);
    EXPECT_NEAR(centred.m13, 0, 1e-12);
}

// While the carousel moves by itself each item's swing follows its own
// offset, so the second cover flow lays items out exactly as the first.
TEST_F(carousel_layout, CoverFlow2MovingByItselfMatchesCoverFlow1) {
    Zoetrope& c = makeCarousel(ZoetropeTypeCoverFlow2, kItems, kItemWidth);
    c.setScrollOffset(3.3);
    // Autoscroll is what makes the carousel move by itself. It also takes the offset slightly
    // below 3.3, so the items next to the centre have partial swings, such as about -0.28 for item
    // 3.
    c.setAutoscroll(0.5);
    advanceFrames(3);
    // Lays the containers out for the offset the carousel has now, the same one
    // offsetForItemAtIndex() uses in the loop.
    c.transformItemViews();
    // Without this an empty set of views would let the loop pass with nothing checked.
    ASSERT_GE(c.itemViews().size(), 3u);
    for (const auto& [index, view] : c.itemViews()) {
        const double o = c.offsetForItemAtIndex(index);
        const double swing = std::clamp(o, -1.0, 1.0);
        const double tilt = 0.9f;
        SCOPED_TRACE(index);
        EXPECT_NEAR(c.containerForIndex(index)->transform().m41, kItemWidth * (0.25 * o + tilt * swing * 0.5), 1e-9);
        EXPECT_NEAR(c.containerForIndex(index)->transform().m43, -0.5 * kItemWidth * std::fabs(swing), 1e-9);
    }
}

TEST_F(carousel_layout, ViewpointOffsetMovesTheEyeAndOptionsOverrideGeometry) {
    Zoetrope& c = makeCarousel(ZoetropeTypeLinear, kItems, kItemWidth);
    c.setViewpointOffset({10, -20});
    ui::Transform3D t = c.transformForItemViewWithOffset(1);
    // The eye moves by the viewpoint offset, so items shift the opposite way: 64 - 10 across and 0
    // + 20 down.
    EXPECT_NEAR(t.m41, 64 - 10, 1e-12);
    EXPECT_NEAR(t.m42, 20, 1e-12);

    c.setViewpointOffset({0, 0});
    // The new spacing counts at once, with no relayout in between, because the transform asks the
    // delegate for its options when it is computed.
    delegate.options[ZoetropeOptionSpacing] = 1.5;
    EXPECT_NEAR(c.transformForItemViewWithOffset(2).m41, 2 * 64 * 1.5, 1e-12);

    c.setType(ZoetropeTypeCylinder);
    delegate.options[ZoetropeOptionRadius] = 200;
    delegate.options[ZoetropeOptionItemAngle] = kPi / 2;  // the item's own angle for cylinders
    // The delegate's angle replaces the one derived from the offset, so 0.25 plays no part. At a
    // quarter turn the item is 200.01 points to the side and its depth is 0 - 200.
    t = c.transformForItemViewWithOffset(0.25);
    EXPECT_NEAR(t.m41, 200.01, 1e-9);
    EXPECT_NEAR(t.m43, -200, 1e-9);
}

// The turning types compose their transforms from the platform's operations;
// the result must match that composition to the bit, zeros' signs included.
TEST_F(carousel_layout, TurningTypesMatchTheComposedOperationsToTheBit) {
    constexpr double kRadius = 100;
    constexpr double kTilt = 0.5;
    // Comparing bytes tells 0.0 from -0.0, which == would not. It also means the expected matrices
    // must be built with the same operations in the same order, since a regrouped product can
    // round differently.
    auto sameBits = [](const ui::Transform3D& a, const ui::Transform3D& b) {
        return std::memcmp(&a, &b, sizeof a) == 0;
    };
    Zoetrope& c = makeCarousel(ZoetropeTypeLinear, kItems, kItemWidth);
    c.setViewpointOffset({7, -3});  // every entry of the base transform takes part
    c.setPerspective(-1.0 / 450);
    ui::Transform3D base;
    // The perspective goes in before the translation, and the translation carries the viewpoint
    // offset with its sign turned.
    base.m34 = -1.0 / 450;
    base = ui::Transform3DTranslate(base, -7, 3, 0);
    delegate.options[ZoetropeOptionRadius] = kRadius;
    delegate.options[ZoetropeOptionTilt] = kTilt;

    for (const bool vertical : {false, true}) {
        c.setVertical(vertical);
        // Zero and π are there for their zeros and near-zeros in sine and cosine, the others for
        // entries that are all in use.
        for (const double angle : {0.0, 0.7, -2.5, kPi}) {
            SCOPED_TRACE(::testing::Message() << (vertical ? "vertical, " : "") << "angle " << angle);
            delegate.options[ZoetropeOptionItemAngle] = angle;  // the item's angle, or the wheels' step
            c.setType(ZoetropeTypeCylinder);
            // The item is pushed back to the circle's axis, turned, and brought forward again by
            // the radius plus 0.01. The type takes the angle as given, so the offset 0.3 leaves no
            // trace.
            ui::Transform3D expected = ui::Transform3DTranslate(base, 0, 0, -kRadius);
            expected = vertical ? ui::Transform3DRotate(expected, angle, -1, 0, 0)
                                : ui::Transform3DRotate(expected, angle, 0, 1, 0);
            expected = ui::Transform3DTranslate(expected, 0, 0, kRadius + 0.01);
            EXPECT_TRUE(sameBits(c.transformForItemViewWithOffset(0.3), expected)) << "cylinder";

            c.setType(ZoetropeTypeWheel);
            // A wheel multiplies the angle by the offset, so 0.7 turns the item by 1.05. An offset
            // other than 1 shows that the factor is applied, in the turn and in the 0.01 of depth
            // per item.
            const double offset = 1.5;
            expected = vertical ? ui::Transform3DTranslate(base, -kRadius, 0, 0)
                                : ui::Transform3DTranslate(base, 0, kRadius, 0);
            expected = ui::Transform3DRotate(expected, angle * offset, 0, 0, 1);
            expected = vertical ? ui::Transform3DTranslate(expected, kRadius, 0, offset * 0.01)
                                : ui::Transform3DTranslate(expected, 0, -kRadius, offset * 0.01);
            EXPECT_TRUE(sameBits(c.transformForItemViewWithOffset(offset), expected)) << "wheel";
        }
        c.setType(ZoetropeTypeCoverFlow1);
        // Offset 0 makes both the depth and the angle -0.0, which is where the signs of zeros
        // count. At 0.5 the item is 16 points along, 16 back and turned by -π/8; at -3 it is at
        // -64 and -32 and turned by π/4.
        for (const double offset : {0.0, 0.5, -3.0}) {
            SCOPED_TRACE(::testing::Message() << (vertical ? "vertical, " : "") << "cover flow at " << offset);
            const double swing = std::clamp(offset, -1.0, 1.0);  // these offsets make every product exact
            const double along = kItemWidth * (0.25 * offset + kTilt * swing * 0.5);
            const double depth = -0.5 * kItemWidth * std::fabs(swing);
            const double angle = kTilt * swing * -(kPi / 2);
            const ui::Transform3D expected =
                vertical ? ui::Transform3DRotate(ui::Transform3DTranslate(base, 0, along, depth), angle, -1, 0, 0)
                         : ui::Transform3DRotate(ui::Transform3DTranslate(base, along, 0, depth), angle, 0, 1, 0);
            EXPECT_TRUE(sameBits(c.transformForItemViewWithOffset(offset), expected));
        }
    }
}

// Answers the custom type's question with a fixed 7 points of depth on top of the base transform,
// so a result of 7 shows that both the call and its return value were used.
class RecordingTransformDelegate : public RecordingDelegate {
public:
    double seenOffset = 0;
    ui::Transform3D itemTransformForOffset(Zoetrope&, double offset, const ui::Transform3D& base) override {
        seenOffset = offset;
        return ui::Transform3DTranslate(base, 0, 0, 7);
    }
};

TEST_F(carousel_layout, CustomTypeAsksTheDelegateAndIsInvisibleWithoutOne) {
    Zoetrope& c = makeCarousel(ZoetropeTypeCustom, kItems, kItemWidth);
    RecordingTransformDelegate custom;
    custom.itemWidth = kItemWidth;
    c.setDelegate(&custom);
    EXPECT_NEAR(c.transformForItemViewWithOffset(1.5).m43, 7, 1e-12);
    EXPECT_EQ(custom.seenOffset, 1.5);

    // With nobody to ask, the custom type yields an all-zero matrix, which collapses the item, and
    // not the identity, which would pile the items up in the centre.
    c.setDelegate(nullptr);
    EXPECT_TRUE(c.transformForItemViewWithOffset(1.5).isZero());
}

struct CircleCase {
    const char* name;
    std::int64_t type;
    std::int64_t items;
    double itemWidth;
    double circleOption;  // NaN: not answered
    std::int64_t expected;
};
void PrintTo(const CircleCase& c, std::ostream* os) { *os << c.name; }

class carousel_circle_count : public CarouselTest, public ::testing::WithParamInterface<CircleCase> {};

TEST_P(carousel_circle_count, SlotsAroundTheCircle) {
    const CircleCase& k = GetParam();
    // NaN marks an option the delegate leaves unanswered, so the carousel's own rule applies; no
    // real count can be mistaken for it.
    if (!std::isnan(k.circleOption)) delegate.options[ZoetropeOptionCircleCount] = k.circleOption;
    Zoetrope& c = makeCarousel(k.type, k.items, k.itemWidth);
    EXPECT_EQ(c.circularCarouselItemCount(), k.expected);
}

// For the limits, 10-point items give ceil(320 / 10) · π = 100.5 slots, cut to 30, and 320-point
// items give 3.14, raised to 12. The last case answers 7.9 as well, but a type without a circle
// ignores it and counts its 100 items.
INSTANTIATE_TEST_SUITE_P(
    Cases, carousel_circle_count,
    ::testing::Values(
        // ceil(320 / 60) · π = 18.85: 18 slots, but five items fill the whole arc.
        CircleCase{"few_items_share_the_arc", ZoetropeTypeRotary, 5, 60, NAN, 5},
        CircleCase{"slots_truncated", ZoetropeTypeRotary, 100, 60, NAN, 18},
        CircleCase{"at_most_thirty", ZoetropeTypeWheel, 100, 10, NAN, 30},
        CircleCase{"at_least_twelve", ZoetropeTypeCylinder, 100, 320, NAN, 12},
        CircleCase{"option_truncated", ZoetropeTypeCylinder, 100, 60, 7.9, 7},
        CircleCase{"non_circular_counts_items", ZoetropeTypeCoverFlow1, 100, 60, 7.9, 100}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(carousel_layout, TimeMachineFadesItemsInFrontOfTheCentre) {
    struct Case {
        std::int64_t type;
        double offset;
        double alpha;
    };
    // The plain time machine fades positive offsets and the inverted one negative offsets, fully
    // within one item. The last row shows that a linear carousel does not fade even 40 items out.
    const Case cases[] = {
        {ZoetropeTypeTimeMachine, 0.5, 0.5},         {ZoetropeTypeTimeMachine, 1, 0},
        {ZoetropeTypeTimeMachine, 4, 0},             {ZoetropeTypeTimeMachine, -3, 1},
        {ZoetropeTypeInvertedTimeMachine, -0.5, 0.5}, {ZoetropeTypeInvertedTimeMachine, 0.5, 1},
        {ZoetropeTypeLinear, 40, 1},
    };
    Zoetrope& c = makeCarousel(ZoetropeTypeLinear, kItems, kItemWidth);
    for (const Case& k : cases) {
        c.setType(k.type);
        SCOPED_TRACE(::testing::Message() << "type " << k.type << " offset " << k.offset);
        EXPECT_DOUBLE_EQ(c.alphaForItemWithOffset(k.offset), k.alpha);
    }
}

TEST_F(carousel_layout, FadeOptionsShapeTheFade) {
    Zoetrope& c = makeCarousel(ZoetropeTypeLinear, kItems, kItemWidth);
    delegate.options[ZoetropeOptionFadeUpperOffset] = 1;
    delegate.options[ZoetropeOptionFadeLowerOffset] = -2;
    delegate.options[ZoetropeOptionFadeDistance] = 2;
    delegate.options[ZoetropeOptionFadeFloor] = 0.2;
    // Offset 2 is one item past the upper limit, half of the fade distance, so half of the 0.8
    // between full and floor is lost: 0.6. The same holds at -3, one item below the lower limit.
    EXPECT_DOUBLE_EQ(c.alphaForItemWithOffset(2), 1 - 0.8 * 0.5);
    EXPECT_DOUBLE_EQ(c.alphaForItemWithOffset(9), 0.2);  // the fade stops at the floor
    EXPECT_DOUBLE_EQ(c.alphaForItemWithOffset(-3), 1 - 0.8 * 0.5);
    EXPECT_DOUBLE_EQ(c.alphaForItemWithOffset(0.5), 1);
}

TEST_F(carousel_layout, LayoutAppliesAlphaCentreAndTransformToTheContainer) {
    Zoetrope& c = makeCarousel(ZoetropeTypeTimeMachine, kItems, kItemWidth);
    c.setContentOffset({5, -3});
    c.setScrollOffset(2.5);
    ui::View* container = c.containerForIndex(2);
    ASSERT_NE(container, nullptr);
    EXPECT_FLOAT_EQ(container->alpha(), 1.0f);
    // The content offset moves the container's centre from (160, 50) to (165, 47); the type's own
    // displacement goes into the transform and leaves the centre alone.
    EXPECT_EQ(container->center(), (ui::Point{165, 47}));
    // With the offset at 2.5, item 2 lies at -0.5. That is behind the centre, so it is half an
    // item width deep and, on this type, not faded.
    EXPECT_NEAR(container->transform().m43, -0.5 * kItemWidth, 1e-9);
    // The item view itself stays untouched inside its container.
    EXPECT_TRUE(c.itemViewAtIndex(2)->transform().isIdentity());
    EXPECT_FLOAT_EQ(c.containerForIndex(1)->alpha(), 1.0f);
}

// The inverted cylinder hides the far side by default; backface option 1 shows it.
TEST_F(carousel_layout, FarSideOfTheInvertedCylinderIsHiddenUnlessBackfacesAreShown) {
    // All ten items need views, or the far side would have none to check. The answer has to be
    // ready before makeCarousel(), because the views are read straight after it.
    delegate.options[ZoetropeOptionVisibleCount] = kItems;
    Zoetrope& c = makeCarousel(ZoetropeTypeInvertedCylinder, kItems, kItemWidth);
    ASSERT_EQ(c.itemViews().size(), static_cast<std::size_t>(kItems));
    for (const auto& [index, view] : c.itemViews()) {
        // One item is 36° of the circle. Offsets up to 2 (72°) have a positive cosine and show;
        // from 3 (108°) on they hide, which makes five hidden items. None falls on 90°, so
        // rounding cannot tip a case.
        const bool farSide = std::cos(2 * kPi * c.offsetForItemAtIndex(index) / kItems) <= 0;
        EXPECT_EQ(c.containerForIndex(index)->isHidden(), farSide) << "index " << index;
    }
    delegate.options[ZoetropeOptionBackfaces] = 1;
    c.transformItemViews();
    for (const auto& [index, view] : c.itemViews()) EXPECT_FALSE(c.containerForIndex(index)->isHidden()) << index;
}

TEST_F(carousel_layout, SingleSidedItemsHideTheirBacks) {
    delegate.options[ZoetropeOptionVisibleCount] = kItems;
    Zoetrope& c = makeCarousel(ZoetropeTypeCylinder, kItems, kItemWidth);
    for (const auto& [index, view] : c.itemViews()) EXPECT_FALSE(c.containerForIndex(index)->isHidden()) << index;
    // The flag is set on the item view's layer, while it is the container that gets hidden, and
    // that happens at the next transform pass.
    for (const auto& [index, view] : c.itemViews()) view->layer().setDoubleSided(false);
    c.transformItemViews();
    // Item 5 is directly opposite the centre and turns its back; item 1 is turned by only 36° and
    // still shows its front.
    EXPECT_TRUE(c.containerForIndex(5)->isHidden());
    EXPECT_FALSE(c.containerForIndex(1)->isHidden());
}

TEST_F(carousel_layout, ItemOffsetsWrapIntoHalfTheCircle) {
    Zoetrope& c = makeCarousel(ZoetropeTypeCylinder, kItems, kItemWidth);
    ASSERT_TRUE(c.wrapEnabled());
    // With ten items on the circle, index 9 is reached sooner backwards, at 9 - 10 = -1, and 6
    // becomes -4. Offset 5 is equally far both ways and keeps its positive sign.
    EXPECT_EQ(c.offsetForItemAtIndex(9), -1);
    EXPECT_EQ(c.offsetForItemAtIndex(5), 5);  // exactly half stays
    EXPECT_EQ(c.offsetForItemAtIndex(6), -4);
    c.setType(ZoetropeTypeLinear);
    ASSERT_FALSE(c.wrapEnabled());
    EXPECT_EQ(c.offsetForItemAtIndex(9), 9);
}

TEST_F(carousel_layout, TypeDefaultsDecideWrappingAndMultiplierUnlessTheDelegateAnswers) {
    Zoetrope& c = makeCarousel(ZoetropeTypeLinear, kItems, kItemWidth);
    struct Case {
        std::int64_t type;
        bool wraps;
        double multiplier;
    };
    // Of the types listed, the circular ones wrap by default, and the cover flow alone has a
    // multiplier other than 1.
    const Case cases[] = {{ZoetropeTypeLinear, false, 1.0},      {ZoetropeTypeRotary, true, 1.0},
                          {ZoetropeTypeInvertedWheel, true, 1.0}, {ZoetropeTypeCoverFlow2, false, 2.0},
                          {ZoetropeTypeTimeMachine, false, 1.0},  {ZoetropeTypeCustom, false, 1.0}};
    for (const Case& k : cases) {
        c.setType(k.type);
        EXPECT_EQ(c.wrapEnabled(), k.wraps) << k.type;
        EXPECT_EQ(c.offsetMultiplier(), k.multiplier) << k.type;
    }
    delegate.options[ZoetropeOptionWrapping] = 1;
    delegate.options[ZoetropeOptionOffsetMultiplier] = 3;
    // The loop ends on the custom type, so this is a real change of type, after which the
    // delegate's answers stand above the linear defaults.
    c.setType(ZoetropeTypeLinear);
    EXPECT_TRUE(c.wrapEnabled());
    EXPECT_EQ(c.offsetMultiplier(), 3);
}

// The new type's multiplier is set only after wrapping, item width and visible
// count are settled: a delegate answering those still sees the previous one.
TEST_F(carousel_layout, OffsetMultiplierChangesOnlyAfterTheEarlierLayoutQuestions) {
    class MultiplierWatcher : public RecordingDelegate {
    public:
        std::vector<double> seenWhileAskedForSpacing;
        // Notes the multiplier in force whenever the spacing is asked for and returns the default,
        // so that watching does not alter the layout.
        double valueForOption(Zoetrope& carousel, ZoetropeOption option, double def) override {
            if (option == ZoetropeOptionSpacing) seenWhileAskedForSpacing.push_back(carousel.offsetMultiplier());
            return def;
        }
    } watcher;
    Zoetrope& c = makeCarousel(ZoetropeTypeLinear, kItems, kItemWidth);
    c.setDelegate(&watcher);
    c.setType(ZoetropeTypeCoverFlow1);
    ASSERT_FALSE(watcher.seenWhileAskedForSpacing.empty());
    // The first question still has to see the linear type's 1.0, although the cover flow's 2.0 is
    // in place once setType() has returned. Setting the multiplier earlier would change what a
    // delegate reads back in the middle of the switch.
    EXPECT_EQ(watcher.seenWhileAskedForSpacing.front(), 1.0);
    EXPECT_EQ(c.offsetMultiplier(), 2.0);
}

}  // namespace
}  // namespace carousel_test
