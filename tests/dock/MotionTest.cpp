// Taps that launch, the return icon, the scroll animations, rotation with the
// per-orientation metrics, and the option answers.
#include "ScenarioHarness.h"

#include <numbers>
#include <optional>

namespace docktest {
namespace {

using dock_motion = DockScenario;
// Kept in double, because the expected keyframe values are compared exactly.
constexpr double pi = std::numbers::pi;

// The centred item's layer animation under the key, or recorded for that key path.
std::optional<Json> animationOnCentredItem(const Json& dock, const std::string& key) {
    // The centre is given as an item index, which need not be a position in the loaded array, so
    // the loop compares each entry's own index.
    const double centred = dock["currentItemIndex"].num();
    for (std::size_t i = 0; i < dock["loaded"].size(); ++i) {
        const Json item = dock["loaded"][i];
        if (item["index"].num() != centred) continue;
        const Json animations = item["view"]["animations"];
        // Some animations are recorded without a keyPath. It is tested with has() first, since
        // reading an absent key fails with an exception.
        for (std::size_t k = 0; k < animations.size(); ++k)
            if (animations[k]["key"].str() == key ||
                (animations[k].has("keyPath") && animations[k]["keyPath"].str() == key))
                return animations[k];
    }
    // Reached both when the centred item has no matching animation and when no loaded entry has
    // the centred index.
    return std::nullopt;
}

TEST_F(dock_motion, TapLaunchesTheApplicationAndReturnsToTheChosenIcon) {
    struct Case {
        // No value leaves the key out of the settings altogether. A PlistValue is used instead of
        // a text so that a case can store the wrong type.
        std::optional<foundation::PlistValue> returnToIcon;
        double restingIndex;  // after tapping item 1
    };
    // The list is mail, browser, music, phone, and every case taps item 1. Only a returnToIcon
    // that is a text and names a listed application moves the dock on, here to music at index 2;
    // the rest stay on the browser at 1.
    const Case cases[] = {
        {std::nullopt, 1},
        {foundation::PlistValue(""), 1},
        {foundation::PlistValue(kMusic), 2},
        {foundation::PlistValue(kVideos), 1},           // not in the list: no jump
        {foundation::PlistValue(texts({kMusic})), 1},   // not a text: missing
    };
    for (const Case& c : cases) {
        resetDevice();
        foundation::PlistDict settings{{"enabledApps", texts({kMail, kBrowser, kMusic, kPhone})}};
        if (c.returnToIcon) settings["returnToIcon"] = *c.returnToIcon;
        storeSettings(settings);
        ScenarioRun r = runInstalled("tap 1\ndump\nadvance 1\ndump");
        ASSERT_EQ(r.dumps.size(), 2u);
        EXPECT_EQ(r.dump(0)["launched"].strings(), std::vector<std::string>{kBrowser});
        EXPECT_EQ(r.dock(1)["currentItemIndex"].num(), c.restingIndex);
        // The first dump follows the tap without any advance, so an offset already at 2 proves
        // that no scroll is under way.
        if (c.restingIndex == 2) {
            EXPECT_EQ(r.dock(0)["scrollOffset"].num(), 2) << "the jump back is not animated";
        }
        // Read from the second dump, after time has passed, whereas the launch request itself is
        // already visible in the first.
        EXPECT_EQ(r.dump(1)["running"].strings(), std::vector<std::string>{kBrowser}) << "a launch is reported";
    }
}

TEST_F(dock_motion, ScrollAnimationPlaysOnTheNewlyCentredItem) {
    struct Case {
        int code;
        const char* setup;
        std::string tapped;  // index tapped to move the centre
        const char* keyPath;
        std::vector<double> values;
        std::vector<double> keyTimes;
        // The durations are single-precision values widened to double. double(0.1f) is about
        // 0.1000000015 and not 0.1, so the expected value has to take the same route to compare
        // equal.
        double duration;
    };
    // With vertLandscape on, "rotate 3" makes the dock vertical, which swaps the axis for codes 1
    // and 2 (y becomes x) and flips the direction for code 4. From item 0 of four, tapping 3 wraps
    // one step backward, giving -2 pi in portrait but 2 pi when vertical. Code 9 still records an
    // animation, with an empty key path and no values.
    const Case cases[] = {
        {1, "", "1", "position.y", {0, 10, 0, -10, 0}, {0, 0, 0, 0, 1}, double(0.1f)},
        {1, "rotate 3\n", "1", "position.x", {0, 10, 0, -10, 0}, {0, 0, 0, 0, 1}, double(0.1f)},
        {2, "", "1", "transform.rotation.y", {0, pi, 2 * pi}, {0, 0.5, 1}, double(0.3f)},
        {2, "rotate 3\n", "3", "transform.rotation.x", {0, pi, 2 * pi}, {0, 0.5, 1}, double(0.3f)},
        {4, "", "1", "transform.rotation.z", {0, 2 * pi}, {0, 1}, double(0.3f)},
        {4, "", "3", "transform.rotation.z", {0, -2 * pi}, {0, 1}, double(0.3f)},  // backward, wrapped
        {4, "rotate 3\n", "3", "transform.rotation.z", {0, 2 * pi}, {0, 1}, double(0.3f)},
        {5, "", "1", "transform.rotation.z", {0, -pi / 6, 0, pi / 6, 0}, {0, 0, 0, 0, 1}, double(0.3f)},
        {9, "", "1", "", {}, {}, double(0.3f)},
    };
    for (const Case& c : cases) {
        resetDevice();
        storeSettings({{"enabledApps", texts({kMail, kBrowser, kMusic, kPhone})},
                       {"scrollAnimation", std::to_string(c.code)},
                       {"vertLandscape", true}});
        // The dump is taken 0.25 after the tap, while the animation is still attached to the
        // layer. A much longer advance would find it finished and removed.
        ScenarioRun r = runInstalled(std::string(c.setup) + "tap " + c.tapped + "\nadvance 0.25\ndump");
        ASSERT_EQ(r.dumps.size(), 1u);
        const std::string label = "code " + std::to_string(c.code) + " after " + c.setup + "tap " + c.tapped;
        const auto a = animationOnCentredItem(r.dock(0), "OrreryAnimation");
        // Stops here when nothing was found, because the lines below dereference the optional.
        ASSERT_TRUE(a.has_value()) << label;
        EXPECT_EQ((*a)["keyPath"].str(), c.keyPath) << label;
        EXPECT_EQ((*a)["values"].numbers(), c.values) << label;
        EXPECT_EQ((*a)["keyTimes"].numbers(), c.keyTimes) << label;
        EXPECT_EQ((*a)["duration"].num(), c.duration) << label;
        // Additive keyframes are offsets from the layer's own value, so {0, 10, 0, -10, 0} shakes
        // the icon around its place instead of moving it to coordinate 10.
        EXPECT_TRUE((*a)["additive"].boolean()) << label;
    }
}

TEST_F(dock_motion, AHoldChangePlaysTheScrollAnimationOnTheItemShownAfterTheReload) {
    storeSettings({{"enabledApps", texts({kMail, kBrowser, kMusic, kPhone})},
                   {"scrollAnimation", "2"},
                   {"enabledLongHold", integers({0, 3})}});
    // The advance of 1 after the tap outlasts the tap's own 0.3 flip, so a flip seen at the dump
    // must come from the hold.
    ScenarioRun r = runInstalled("tap 1\nadvance 1\nhold\nadvance 0.15\ndump");
    ASSERT_EQ(r.dumps.size(), 1u);
    // The tap had moved the centre to item 1; index 0 shows that the hold reloaded the dock and
    // that the lookup below examines the new centre.
    EXPECT_EQ(r.dock(0)["currentItemIndex"].num(), 0);
    const auto flip = animationOnCentredItem(r.dock(0), "OrreryAnimation");
    ASSERT_TRUE(flip.has_value()) << "the animation played on a view the reload threw away";
    EXPECT_EQ((*flip)["keyPath"].str(), "transform.rotation.y");
}

TEST_F(dock_motion, NoScrollAnimationForCodeZero) {
    storeSettings({{"enabledApps", texts({kMail, kBrowser, kMusic, kPhone})}, {"scrollAnimation", "0"}});
    // The same tap and wait find an animation for the other codes, so the timing is not what makes
    // this one absent.
    ScenarioRun r = runInstalled("tap 1\nadvance 0.25\ndump");
    EXPECT_FALSE(animationOnCentredItem(r.dock(0), "OrreryAnimation").has_value());
}

TEST_F(dock_motion, PulsateFadesTheCentredItemAndBack) {
    storeSettings({{"enabledApps", texts({kMail, kBrowser, kMusic, kPhone})}, {"scrollAnimation", "3"}});
    // A fade of 0.15 that is still visible at 0.25 is over by 0.40, when the second dump catches
    // the way back. The last advance of 0.5 outlasts that one too.
    ScenarioRun r = runInstalled("tap 1\nadvance 0.25\ndump\nadvance 0.15\ndump\nadvance 0.5\ndump");
    ASSERT_EQ(r.dumps.size(), 3u);
    EXPECT_FALSE(animationOnCentredItem(r.dock(0), "OrreryAnimation").has_value()) << "no layer keyframes";
    // This code animates the view's opacity, so it is looked up by that name and not by the key
    // the keyframe animations share.
    const auto fading = animationOnCentredItem(r.dock(0), "opacity");
    ASSERT_TRUE(fading.has_value());
    EXPECT_EQ((*fading)["to"].num(), double(0.2f));
    EXPECT_EQ((*fading)["duration"].num(), double(0.15f));
    const auto returning = animationOnCentredItem(r.dock(1), "opacity");
    ASSERT_TRUE(returning.has_value());
    // The second half has to end at full opacity, or the centred icon would stay faded.
    EXPECT_EQ((*returning)["to"].num(), 1.0);
    EXPECT_EQ((*returning)["duration"].num(), double(0.15f));
    EXPECT_FALSE(animationOnCentredItem(r.dock(2), "opacity").has_value());
}

TEST_F(dock_motion, RotationSwitchesBetweenPortraitAndLandscapeState) {
    storeSettings({{"enabledApps", texts({kMail, kBrowser, kMusic})}});
    ScenarioRun r = runInstalled(
        "dump\nrotate 3\ndump\n"
        "write vertLandscape -bool true\n"
        "rotate 3\ndump\n"  // a repeated landscape report is ignored
        "rotate 4\ndump\n"
        "rotate 1\ndump\n"
        "rotate 2\ndump\n"
        "write removeLabels -bool true\nrotate 2\ndump\n");  // portrait is handled again: views rebuilt
    ASSERT_EQ(r.dumps.size(), 7u);
    struct Expected {
        bool rotated, vertical;
        double orientation;
    };
    // Covers the first six dumps. vertLandscape is written before dump 2, but the repeated 3 is
    // ignored, so vertical stays false until 4 arrives in dump 3. Back in portrait it is false
    // again although the setting is still on.
    const Expected expected[] = {
        {false, false, 1}, {true, false, 3}, {true, false, 3}, {true, true, 4}, {false, false, 1}, {false, false, 2},
    };
    for (std::size_t i = 0; i < 6; ++i) {
        EXPECT_EQ(r.dock(i)["isRotated"].boolean(), expected[i].rotated) << "dump " << i;
        EXPECT_EQ(r.dock(i)["vertical"].boolean(), expected[i].vertical) << "dump " << i;
        // The first dump comes before any rotation is reported, so its orientation is not checked.
        if (i > 0) {
            EXPECT_EQ(r.dock(i)["currentOrientation"].num(), expected[i].orientation) << "dump " << i;
        }
        EXPECT_EQ(r.dock(i)["carouselFrame"]["width"].num(), r.dock(i)["frame"]["width"].num()) << "dump " << i;
    }
    EXPECT_NE(r.dock(0)["frame"]["width"].num(), r.dock(1)["frame"]["width"].num()) << "the dock's strip turns";
    EXPECT_TRUE(r.dock(5)["loaded"][0]["view"]["label"].boolean());
    // Dump 6 follows a second "rotate 2" with only removeLabels written in between, so the missing
    // label shows that a repeated portrait report does rebuild the views.
    EXPECT_FALSE(r.dock(6)["loaded"][0]["view"]["label"].boolean());
}

TEST_F(dock_motion, AnUndeterminedOrientationAfterLandscapeKeepsTheLandscapeState) {
    storeSettings({{"enabledApps", texts({kMail, kBrowser, kMusic})}});
    // The "rotate 1" in the middle returns to portrait, so the last "rotate 0" is tried from the
    // other starting state.
    ScenarioRun r = runInstalled("rotate 3\nrotate 0\ndump\nrotate 1\ndump\nrotate 0\ndump\n");
    ASSERT_EQ(r.dumps.size(), 3u);
    // 0 differs from the stored 3, so it is handled: not portrait, hence landscape.
    EXPECT_TRUE(r.dock(0)["isRotated"].boolean());
    EXPECT_EQ(r.dock(0)["currentOrientation"].num(), 0);
    // From portrait an undetermined report also takes the landscape state.
    EXPECT_FALSE(r.dock(1)["isRotated"].boolean());
    EXPECT_TRUE(r.dock(2)["isRotated"].boolean());
}

TEST_F(dock_motion, OptionAnswersPerOrientation) {
    storeSettings({{"enabledApps", texts({kMail, kBrowser, kMusic})},
                   {"kListValue", "7"},
                   {"countDependant", false},
                   {"wraps", false},
                   {"showBackface", true},
                   {"dockRadius-portrait", 250.0},
                   {"dockRadius-landscape", 400.0},
                   {"tilt-portrait", 0.2},
                   {"tilt-landscape", 0.6},
                   {"iconSpacing-portrait", 1.1},
                   {"maxVisIcons-portrait", 2},
                   {"maxVisIcons-landscape", "12"}});
    ScenarioRun r = runInstalled(
        "dump\nrotate 3\ndump\n"
        "write kListValue -string 9\npost OrreryCarouselChangeNotification\ndump\n"
        "write countDependant -bool true\npost OrreryDockChangedNotification\ndump");
    ASSERT_EQ(r.dumps.size(), 4u);
    // Stored reals pass through single precision before they are answered, so the expected numbers
    // are narrowed and widened the same way.
    const double widened = double(float(1.1)), tiltV = double(float(0.2)), tiltH = double(float(0.6));
    // Counting from 0, position 3 follows maxVisIcons, 7 dockRadius, 8 the tilt and 9 iconSpacing.
    const std::vector<double> portrait = {0, 1, -1, 2, -1, 2 * pi, -1, 250, tiltV, widened, -1, -1, -1, -1};
    // The limit of 12 is stored as a text and still answers as a number. No landscape spacing is
    // stored, so 1.4 is the default.
    const std::vector<double> landscape = {0, 1, -1, 12, -1, 2 * pi, -1, 400, tiltH, double(float(1.4)), -1, -1, -1, -1};
    EXPECT_EQ(r.dock(0)["optionAnswers"].numbers(), portrait);
    EXPECT_EQ(r.dock(1)["optionAnswers"].numbers(), landscape);
    EXPECT_EQ(r.dock(2)["type"].num(), 9);
    EXPECT_EQ(r.dock(2)["optionAnswers"][8].num(), -1) << "tilt only for the cover flows";
    // The dock is still in landscape, where the stored radius of 400 was answered until
    // countDependant was turned on.
    EXPECT_EQ(r.dock(3)["optionAnswers"][7].num(), -1) << "the engine's radius when count dependant";
}

}  // namespace
}  // namespace docktest
