/*
 * Checks the live preview cell on the carousel settings page through the engine view it owns. A
 * test writes the settings file, opens the page and looks the cell up by its cell class. It then
 * posts system notifications, scrolls the engine or drags a finger, and reads back items, layers
 * and metrics. Order matters: a file stored after the page is open reaches the preview when a
 * notification is posted. Two parameterized suites cover the answers given to the engine's option
 * queries and the animation played on a newly centred item.
 */
#include "CarouselPageHost.h"

#include "platform/ui/Animation.h"
#include "settings/host/CellClasses.h"
#include "settings/pages/CarouselCell.h"
#include "settings/pages/CarouselItemView.h"

#include <cmath>
#include <numbers>

using foundation::PlistArray;
using foundation::PlistDict;
using foundation::PlistValue;
using settings::pages::CarouselItemView;
using settings::pages::PSCarouselCell;

namespace {

// A float turned into a double keeps its single-precision error: 0.85f becomes about 0.85000002,
// which EXPECT_EQ tells apart from the double 0.85. Expected values that went through a float are
// written this way.
constexpr double widened(float v) { return v; }

// Builds the enabledApps list; its order is the order of the preview's items.
PlistValue apps(std::initializer_list<const char*> ids) {
    PlistArray list;
    for (const char* id : ids) list.emplace_back(id);
    return PlistValue(std::move(list));
}

}  // namespace

// Adds lookups for the preview cell, its engine view and its items, each done afresh so that a
// test sees what is on the page now.
class CarouselPreviewTest : public CarouselPageHost {
protected:
    void SetUp() override {
        CarouselPageHost::SetUp();
        // The highlight is reached through a free function, so it lives outside the fixture.
        // Without this reset, a test that turned it on would colour the labels of the next one.
        settings::pages::previewHighlight() = {};
        // com.a.notes carries its own identifier as its name, the case of an application without a
        // proper one. com.a.unknown is left out on purpose, as a test enables it without
        // installing it.
        installed_ = {{"com.a.mail", "Mail"}, {"com.a.maps", "Maps"}, {"com.a.notes", "com.a.notes"},
                      {"com.a.music", "Music"}, {"com.a.clock", "Clock"}};
    }

    // Goes by cell class, not by row position. cellOf scrolls the table to the row and lays out
    // the window, so even a plain read through this method can move the table.
    PSCarouselCell& preview() {
        for (const auto& row : topPage().specifiers())
            if (settings::host::textProperty(*row, "cellClass") == "PSCarouselCell") return cellOf<PSCarouselCell>(row);
        throw std::runtime_error("no preview row");
    }
    Zoetrope& carousel() { return *preview().carousel(); }
    // Throws for an index the engine has no view for, or whose view is of another class, so a test
    // stops with a message instead of dereferencing null.
    CarouselItemView& item(std::int64_t index) {
        auto view = std::dynamic_pointer_cast<CarouselItemView>(carousel().itemViewAtIndex(index));
        if (!view) throw std::runtime_error("item not loaded");
        return *view;
    }
    // Settles after posting, so that work the observers put off has run before the test looks.
    void post(const char* name) {
        foundation::systemNotificationCenter().post(name);
        settle();
    }
};

TEST_F(CarouselPreviewTest, WithoutSettingsItIsAnEmptyCylinderSlowingAtTheStartRate) {
    openCarouselPage();
    PSCarouselCell& cell = preview();
    EXPECT_EQ(PSCarouselCell::current(), &cell);
    EXPECT_EQ(carousel().type(), ZoetropeTypeCylinder);
    EXPECT_EQ(carousel().numberOfItems(), 0);
    EXPECT_EQ(carousel().decelerationRate(), widened(0.85f));
    // The engine's perspective has the opposite sign to the positive setting, 0.002 here.
    EXPECT_EQ(carousel().perspective(), -widened(0.002f));
    EXPECT_FALSE(carousel().bounces());
    EXPECT_EQ(cell.metrics().dockRadiusV, 96.0f);
    EXPECT_EQ(carousel().frame().height(), 96);
    // Notifications change nothing while there is no file.
    post("OrreryAppsChangedNotification");
    post("OrreryCarouselChangeNotification");
    EXPECT_EQ(carousel().numberOfItems(), 0);
    EXPECT_EQ(carousel().type(), ZoetropeTypeCylinder);
    // Comparing addresses shows that the notifications left the cell in place and did not rebuild
    // it.
    EXPECT_EQ(&preview(), &cell) << "the row keeps its cell";
}

// Edits landscape with a different scale in each orientation, so the 1.5 read back can only be the
// portrait value.
TEST_F(CarouselPreviewTest, ItemsShowTheDirectorysIconsAndNamesScaledByThePortraitValue) {
    noIcon_ = {"com.a.maps"};
    store({{"enabledApps", apps({"com.a.mail", "com.a.maps", "com.a.notes", "com.a.unknown"})},
           {"kListValue", PlistValue("7")}, {"iconScale-portrait", PlistValue(1.5)},
           {"iconScale-landscape", PlistValue(0.5)}, {"currentEditOrientation", PlistValue(1)},
           {"decelerationRate", PlistValue(0.5)}});
    openCarouselPage();
    // The type is stored as text, "7", and must reach the engine as a number.
    EXPECT_EQ(carousel().type(), 7);
    EXPECT_EQ(carousel().numberOfItems(), 4);
    EXPECT_EQ(carousel().decelerationRate(), widened(0.85f)) << "the start rate stands until a change";
    EXPECT_NE(item(0).imageView()->image(), nullptr);
    EXPECT_EQ(item(0).label()->text(), "Mail");
    EXPECT_EQ(item(0).label()->alpha(), 1);
    EXPECT_EQ(item(0).frame(), (ui::Rect{0, 0, 62, 81.5}));
    EXPECT_EQ(item(0).label()->frame().minY(), 62.5);
    // The label is centred under the icon: half of the 62-point width is 31.
    EXPECT_NEAR(item(0).label()->frame().midX(), 31, 1e-9);
    EXPECT_EQ(item(1).imageView()->image(), nullptr);
    EXPECT_EQ(item(2).label()->text(), "com.a.notes");
    // An enabled identifier that is not installed still takes an item, labelled with the
    // identifier itself.
    EXPECT_EQ(item(3).label()->text(), "com.a.unknown");
    EXPECT_EQ(item(0).layer().sublayerTransform(), ui::Transform3DMakeScale(1.5, 1.5, 1))
        << "landscape editing is still previewed in portrait";
    EXPECT_EQ(item(0).label()->fontName(), "HelveticaNeue");
    EXPECT_EQ(item(0).label()->fontSize(), 11);
}

// Each store replaces the whole file, so every step repeats the keys it still needs.
TEST_F(CarouselPreviewTest, HighlightFollowsTheApplicationsNotificationOnLabelsOrAsAGlow) {
    store({{"enabledApps", apps({"com.a.mail", "com.a.maps"})}, {"isGlowBGOn", PlistValue(true)},
           {"GlowColor", PlistValue("rgba:0.5:0.25:1:1:0")}});
    openCarouselPage();
    EXPECT_EQ(item(0).label()->backgroundColor(), ui::Color::clear()) << "off until the notification";
    post("OrreryAppsChangedNotification");
    // The text splits at its colons into six fields: the tag, four colour components and a last
    // one. 0.5, 0.25, 1 and 1 become the colour; the closing 0 is no part of it.
    EXPECT_EQ(item(0).label()->backgroundColor(), (ui::Color{0.5, 0.25, 1, 1}));
    EXPECT_EQ(item(1).label()->backgroundColor(), (ui::Color{0.5, 0.25, 1, 1}));

    // Labels off: the glow, and the recycled views keep no label.
    store({{"enabledApps", apps({"com.a.mail", "com.a.maps"})}, {"isGlowBGOn", PlistValue(true)},
           {"GlowColor", PlistValue("rgba:0.5:0.25:1:1:0")}, {"removeLabels", PlistValue(true)}});
    post("OrreryAppsChangedNotification");
    EXPECT_EQ(item(0).label()->alpha(), 0);
    // Without a label the item shrinks from 81.5 points high to the square of the icon, 62 by 62.
    EXPECT_EQ(item(0).frame(), (ui::Rect{0, 0, 62, 62}));
    const ui::Layer& glow = item(0).imageView()->layer();
    EXPECT_EQ(glow.shadowColor(), (ui::Color{0.5, 0.25, 1, 1}));
    EXPECT_EQ(glow.shadowOpacity(), 1);
    EXPECT_EQ(glow.shadowRadius(), 5);
    EXPECT_EQ(glow.shadowOffset(), (ui::Size{0, 0}));

    // A colour text that is not six fields keeps black.
    store({{"enabledApps", apps({"com.a.mail"})}, {"isGlowBGOn", PlistValue(true)}, {"GlowColor", PlistValue("red")},
           {"removeLabels", PlistValue(true)}});
    post("OrreryAppsChangedNotification");
    // The list went from two applications to one, so the notification reloads the items as well as
    // the colours.
    EXPECT_EQ(carousel().numberOfItems(), 1);
    EXPECT_EQ(item(0).imageView()->layer().shadowColor(), ui::Color::black());
    EXPECT_EQ(item(0).imageView()->layer().shadowOpacity(), 1);
}

TEST_F(CarouselPreviewTest, CarouselAndDockNotificationsChangeTypeAndMetrics) {
    store({{"enabledApps", apps({"com.a.mail", "com.a.maps", "com.a.music"})}});
    openCarouselPage();
    // Everything changes in the file at once, but the checks are split: the type is read after the
    // carousel notification, the metrics after the dock one.
    store({{"enabledApps", apps({"com.a.mail", "com.a.maps", "com.a.music"})}, {"kListValue", PlistValue("9")},
           {"iconScale-portrait", PlistValue(0.75)}, {"bouncing", PlistValue(true)},
           {"decelerationRate", PlistValue(0.5)}, {"wraps", PlistValue(false)}});
    post("OrreryCarouselChangeNotification");
    EXPECT_EQ(carousel().type(), 9);
    post("OrreryDockChangedNotification");
    EXPECT_EQ(item(0).layer().sublayerTransform(), ui::Transform3DMakeScale(0.75, 0.75, 1));
    EXPECT_TRUE(carousel().bounces());
    // 0.5 is exact in single precision, so it needs no widening.
    EXPECT_EQ(carousel().decelerationRate(), 0.5);
    EXPECT_FALSE(carousel().wrapEnabled());
}

// One question from the engine: the carousel type stored in the file, the option asked for and the
// expected answer.
struct OptionCase {
    std::int64_t type;
    ZoetropeOption option;
    double answer;  // -1: the engine's default
};

class PreviewOptionTest : public CarouselPreviewTest, public testing::WithParamInterface<OptionCase> {};

TEST_P(PreviewOptionTest, AnswersFromThePortraitValues) {
    // Portrait and landscape get different radii and counts while landscape is being edited, so an
    // answer from the wrong side shows. countDependant is off so that the stored radius of 250
    // applies.
    store({{"kListValue", PlistValue(std::to_string(GetParam().type))}, {"countDependant", PlistValue(false)},
           {"dockRadius-portrait", PlistValue(250.0)}, {"dockRadius-landscape", PlistValue(400.0)},
           {"tilt-portrait", PlistValue(0.2)}, {"iconSpacing-portrait", PlistValue(2.0)},
           {"maxVisIcons-portrait", PlistValue(2)}, {"maxVisIcons-landscape", PlistValue(9)},
           {"currentEditOrientation", PlistValue(1)}, {"showBackface", PlistValue(true)}});
    openCarouselPage();
    // -1 is passed in as the engine's default, so getting -1 back means that the cell left the
    // option alone.
    EXPECT_EQ(preview().valueForOption(carousel(), GetParam().option, -1), GetParam().answer);
}

// Tilt is answered for type 7 but left to the engine for type 9. Wrapping answers 1 although the
// file holds no "wraps" key.
INSTANTIATE_TEST_SUITE_P(
    Options, PreviewOptionTest,
    testing::Values(OptionCase{3, ZoetropeOptionRadius, widened(250.0f)}, OptionCase{7, ZoetropeOptionTilt, widened(0.2f)},
                    OptionCase{9, ZoetropeOptionTilt, -1}, OptionCase{3, ZoetropeOptionSpacing, 2.0},
                    OptionCase{3, ZoetropeOptionVisibleCount, 2}, OptionCase{0, ZoetropeOptionArcAngle, 2 * std::numbers::pi},
                    OptionCase{3, ZoetropeOptionBackfaces, 1}, OptionCase{3, ZoetropeOptionWrapping, 1},
                    OptionCase{3, ZoetropeOptionOffsetMultiplier, -1}));

// The stored scrollAnimation code and the keyframe animation it must produce, duration included.
struct AnimationCase {
    const char* code;
    const char* keyPath;
    std::vector<double> values;
    std::vector<double> keyTimes;
    double duration;
};

class PreviewAnimationTest : public CarouselPreviewTest, public testing::WithParamInterface<AnimationCase> {};

TEST_P(PreviewAnimationTest, TheNewlyCentredItemPlaysTheChosenAnimation) {
    store({{"enabledApps", apps({"com.a.mail", "com.a.maps", "com.a.music", "com.a.clock", "com.a.notes"})},
           {"scrollAnimation", PlistValue(GetParam().code)}});
    openCarouselPage();
    // Moves from item 0 to item 1 without animating the scroll, so the change of centred item,
    // which starts the animation, happens within this call.
    carousel().scrollToItemAtIndex(1, false);
    auto animation = std::dynamic_pointer_cast<const ui::KeyframeAnimation>(
        item(1).layer().animationForKey("OrreryAnimation"));
    ASSERT_NE(animation, nullptr);
    EXPECT_EQ(animation->keyPath(), GetParam().keyPath);
    EXPECT_EQ(animation->values(), GetParam().values);
    EXPECT_EQ(animation->keyTimes(), GetParam().keyTimes);
    EXPECT_EQ(animation->duration(), GetParam().duration);
    // Additive values are offsets from the item's own state, so a 0 keyframe means its resting
    // place.
    EXPECT_TRUE(animation->isAdditive());
}

constexpr double pi = std::numbers::pi;
// "3" is missing because it makes no layer animation and has a test of its own. "9" matches no
// effect: the animation is still attached, with an empty key path and no values.
INSTANTIATE_TEST_SUITE_P(
    Animations, PreviewAnimationTest,
    testing::Values(AnimationCase{"1", "position.y", {0, 10, 0, -10, 0}, {0, 0, 0, 0, 1}, widened(0.1f)},
                    AnimationCase{"2", "transform.rotation.y", {0, pi, 2 * pi}, {0, 0.5, 1}, widened(0.3f)},
                    AnimationCase{"4", "transform.rotation.z", {0, 2 * pi}, {0, 1}, widened(0.3f)},
                    AnimationCase{"5", "transform.rotation.z", {0, -pi / 6, 0, pi / 6, 0}, {0, 0, 0, 0, 1},
                                  widened(0.3f)},
                    AnimationCase{"9", "", {}, {}, widened(0.3f)}));

// Going from item 2 back to item 1 must negate the angle: the forward case of code "4" ends at 2
// pi, this one at -2 pi. Wrapping is off, so the items have ends and the step is a plain one
// backward.
TEST_F(CarouselPreviewTest, RotateBackwardTurnsTheOtherWay) {
    store({{"enabledApps", apps({"com.a.mail", "com.a.maps", "com.a.music", "com.a.clock", "com.a.notes"})},
           {"scrollAnimation", PlistValue("4")}, {"wraps", PlistValue(false)}});
    openCarouselPage();
    carousel().scrollToItemAtIndex(2, false);
    carousel().scrollToItemAtIndex(1, false);
    auto animation = std::dynamic_pointer_cast<const ui::KeyframeAnimation>(
        item(1).layer().animationForKey("OrreryAnimation"));
    ASSERT_NE(animation, nullptr);
    EXPECT_EQ(animation->values(), (std::vector<double>{0, -2 * pi}));
}

TEST_F(CarouselPreviewTest, PulsateFadesTheCentredItemAndBackWithoutALayerAnimation) {
    store({{"enabledApps", apps({"com.a.mail", "com.a.maps", "com.a.music"})}, {"scrollAnimation", PlistValue("3")}});
    openCarouselPage();
    carousel().scrollToItemAtIndex(1, false);
    EXPECT_EQ(item(1).layer().animationForKey("OrreryAnimation"), nullptr);
    // The fade works on the view's alpha, which is already down at 0.2 when the scroll call
    // returns and is back at 1 after settling.
    EXPECT_FLOAT_EQ(item(1).alpha(), 0.2f);
    settle(0.2);
    EXPECT_FLOAT_EQ(item(1).alpha(), 1.0f);
}

TEST_F(CarouselPreviewTest, ADragScrollsThePreviewAndNothingElse) {
    store({{"enabledApps", apps({"com.a.mail", "com.a.maps", "com.a.music", "com.a.clock", "com.a.notes"})}});
    openCarouselPage();
    Zoetrope& c = carousel();
    const double before = c.scrollOffset();
    const ui::Point tableBefore = topPage().table()->contentOffset();
    const ui::Rect b = c.bounds();
    // Forgets what opening the page posted, so that the final check covers the drag alone.
    posted_.clear();
    // The finger goes 120 points left and 20 down; the downward part would give the table
    // something to scroll if it received the touch.
    drag(inWindow(c, {b.midX() + 60, b.midY()}), inWindow(c, {b.midX() - 60, b.midY() + 20}), 10, 0.3);
    settle(3);
    EXPECT_NE(c.scrollOffset(), before);
    EXPECT_EQ(topPage().table()->contentOffset(), tableBefore) << "the carousel keeps its touch from the table";
    EXPECT_TRUE(posted_.empty());
    EXPECT_EQ(navigation_->viewControllers().size(), 2u);
}

TEST_F(CarouselPreviewTest, AnApplicationEnabledLaterIsShownAtOnce) {
    store({{"enabledApps", apps({"com.a.mail"})}});
    openCarouselPage();
    store({{"enabledApps", apps({"com.a.mail", "com.a.clock"})}});
    post("OrreryAppsChangedNotification");
    EXPECT_EQ(carousel().numberOfItems(), 2);
    EXPECT_EQ(item(1).label()->text(), "Clock");
    // The application was not in the file when the page opened, so its cached data must have been
    // fetched on the notification.
    EXPECT_EQ(preview().cachedData().count("com.a.clock"), 1u);
}

// The dump draws rows out of view with a cell made for the moment; once it
// has gone, the preview on screen still follows the notifications.
TEST_F(CarouselPreviewTest, APreviewMadeAndGoneMeanwhileLeavesTheShownOneListening) {
    store({{"enabledApps", apps({"com.a.mail"})}});
    openCarouselPage();
    PSCarouselCell& shown = preview();
    for (const auto& row : topPage().specifiers())
        if (settings::host::textProperty(*row, "cellClass") == "PSCarouselCell") {
            // The temporary cell lives until the end of this block. The check after the loop
            // therefore runs once it is destroyed, when the shown cell must be the current one
            // again.
            auto passing = settings::host::makeCell(row);
            EXPECT_NE(PSCarouselCell::current(), &shown);
        }
    EXPECT_EQ(PSCarouselCell::current(), &shown);
    store({{"enabledApps", apps({"com.a.mail"})}, {"kListValue", PlistValue("5")}});
    post("OrreryCarouselChangeNotification");
    EXPECT_EQ(shown.carousel()->type(), 5);
}

// A stored count beyond 32 bits saturates instead of wrapping to -1.
TEST_F(CarouselPreviewTest, AHugeStoredCountStaysHugeInTheMetrics) {
    // This count fits in 64 bits but is far above 2147483647, the largest 32-bit value. The
    // landscape count is a double far below the smallest one, which covers the other end.
    store({{"maxVisIcons-portrait", foundation::PlistValue(std::int64_t(9200000000000000000))},
           {"maxVisIcons-landscape", foundation::PlistValue(-1e308)}});
    openCarouselPage();
    EXPECT_EQ(preview().metrics().maxVisibleCountV, std::numeric_limits<std::int32_t>::max());
    EXPECT_EQ(preview().metrics().maxVisibleCountH, std::numeric_limits<std::int32_t>::min());
}
