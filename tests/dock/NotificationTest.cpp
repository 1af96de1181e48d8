// The six change notifications, each rebuilding only what its group affects,
// and names the dock did not subscribe to.
#include "ScenarioHarness.h"

namespace docktest {
namespace {

using dock_notifications = DockScenario;

// Type 5 is applied first and has to survive two posts. The first comes after the key is deleted,
// the second carries a foreign name while 8 is stored, so a dock that reread its settings on any
// name would show 8.
TEST_F(dock_notifications, CarouselTypeChangesOnlyWhenATypeIsStored) {
    ScenarioRun r = runInstalled(
        "write kListValue -int 5\npost OrreryCarouselChangeNotification\ndump\n"
        "delete kListValue\npost OrreryCarouselChangeNotification\ndump\n"
        "write kListValue -string 8\npost com.example.OtherChangeNotification\ndump\n");
    ASSERT_EQ(r.dumps.size(), 3u);
    EXPECT_EQ(r.dock(0)["type"].num(), 5);
    EXPECT_EQ(r.dock(1)["type"].num(), 5) << "a missing type leaves the carousel as it is";
    EXPECT_EQ(r.dock(2)["type"].num(), 5) << "another product's name is ignored";
}

// The first dump comes after the write but before the post, which shows that the label's state is
// held by the dock and not read from the file at each dump. Without a file the label returns to
// being shown.
TEST_F(dock_notifications, LabelIsHiddenByTheSettingAndShownWithoutAFile) {
    ScenarioRun r = runInstalled(
        "write removeActionLabel -bool true\ndump\npost OrreryLabelChangeNotification\ndump\n"
        "remove-settings\npost OrreryLabelChangeNotification\ndump\n");
    ASSERT_EQ(r.dumps.size(), 3u);
    EXPECT_FALSE(r.dock(0)["label"]["hidden"].boolean()) << "nothing changes before the notification";
    EXPECT_TRUE(r.dock(1)["label"]["hidden"].boolean());
    EXPECT_FALSE(r.dock(2)["label"]["hidden"].boolean());
}

// The hold order is 0, 2, 1. The first hold shows the favorites, and the notification then
// replaces both the shown and the original items by the new enabled list, while code 2 and its "F"
// stay. The next hold therefore goes to code 1, "B". The last post finds no file and leaves that
// label alone.
TEST_F(dock_notifications, AppsChangeReplacesTheShownListWhateverHoldActionIsInForce) {
    storeSettings({{"enabledApps", texts({kMail})}, {"favApps", texts({kVideos})}, {"enabledLongHold", integers({0, 2, 1})}});
    ScenarioRun r = runInstalled(
        "hold\nadvance 0.3\n"
        "write enabledApps -array com.apple.Music com.apple.mobilephone\n"
        "post OrreryAppsChangedNotification\ndump\n"
        "hold\nadvance 0.3\ndump\n"
        "remove-settings\npost OrreryAppsChangedNotification\ndump\n");
    ASSERT_EQ(r.dumps.size(), 3u);
    EXPECT_EQ(r.dock(0)["items"].strings(), (std::vector<std::string>{kMusic, kPhone}));
    EXPECT_EQ(r.dock(0)["origItems"].strings(), (std::vector<std::string>{kMusic, kPhone}));
    EXPECT_EQ(r.dock(0)["label"]["text"].str(), "F");
    EXPECT_EQ(r.dock(0)["currentLongHold"].num(), 2);
    EXPECT_EQ(r.dock(1)["label"]["text"].str(), "B") << "the next hold moves on from code 2";
    EXPECT_EQ(r.dock(2)["label"]["text"].str(), "B") << "an unreadable file is ignored";
}

// Videos has a badge but is not enabled, so the badged list holds Mail alone. Turning badgeAllApps
// on and posting the badge notification leaves the items on show as they were.
TEST_F(dock_notifications, BadgeSettingRebuildsViewsButNotTheBadgedList) {
    storeSettings({{"enabledApps", texts({kMail})}, {"enabledLongHold", integers({0, 1})}});
    ScenarioRun r = runInstalled(
        "badge com.apple.videos 2\nbadge com.apple.mobilemail 1\n"
        "hold\nadvance 0.3\ndump\n"
        "write badgeAllApps -bool true\npost OrreryBadgeChangeNotification\ndump\n");
    ASSERT_EQ(r.dumps.size(), 2u);
    EXPECT_EQ(r.dock(0)["items"].strings(), std::vector<std::string>{kMail});
    EXPECT_EQ(r.dock(1)["items"].strings(), std::vector<std::string>{kMail});
}

// Mail is the only enabled application, so it is loaded[0], and it is launched first because only
// running applications are highlighted. The background goes from red to blue; the last post, with
// the highlight off and green stored, must leave it blue.
TEST_F(dock_notifications, ColourChangeReloadsOnlyWhileTheHighlightIsOn) {
    storeSettings({{"enabledApps", texts({kMail})}, {"GlowColor", "rgba:1:0:0:1:0"}});
    ScenarioRun r = runInstalled(
        "launch com.apple.mobilemail\n"
        "write isGlowBGOn -bool true\npost OrreryColorChangeNotification\ndump\n"
        "write GlowColor -string rgba:0:0:1:1:0\npost OrreryColorChangeNotification\ndump\n"
        "write isGlowBGOn -bool false\nwrite GlowColor -string rgba:0:1:0:1:0\n"
        "post OrreryColorChangeNotification\ndump\n");
    ASSERT_EQ(r.dumps.size(), 3u);
    auto background = [&](std::size_t i) { return r.dock(i)["loaded"][0]["view"]["labelBackground"]; };
    EXPECT_EQ(background(0)["r"].num(), 1) << "the highlight reaches the views";
    EXPECT_EQ(background(1)["b"].num(), 1) << "the new colour";
    EXPECT_EQ(background(2)["b"].num(), 1) << "highlight off: the colour change is not applied";
}

// The four dumps show the state before any write, after the writes, after the notification, and
// after the file is removed and the notification posted again. Only the third may show the written
// values.
TEST_F(dock_notifications, DockChangeRereadsEveryMetricAndFallsBackToNoFileValues) {
    ScenarioRun r = runInstalled(
        "dump\n"
        "write wraps -bool false\nwrite perspective -float 0.01\nwrite decelerationRate -float 0.5\n"
        "write dockRadius-portrait -float 200\nwrite scrollAnimation -string 4\n"
        "dump\npost OrreryDockChangedNotification\ndump\n"
        "remove-settings\npost OrreryDockChangedNotification\ndump\n");
    ASSERT_EQ(r.dumps.size(), 4u);
    EXPECT_EQ(r.dock(0)["decelerationRate"].num(), double(0.85f));
    EXPECT_EQ(r.dock(0)["perspective"].num(), double(-0.002f));
    EXPECT_TRUE(r.dock(0)["wraps"].boolean());
    EXPECT_TRUE(r.dock(1)["wraps"].boolean()) << "cached until the notification";
    const Json& changed = r.dock(2);
    EXPECT_FALSE(changed["wraps"].boolean());
    EXPECT_EQ(changed["optionAnswers"][0].num(), 0);
    // The stored perspective is positive and is negated when read: 0.01 becomes -0.01.
    EXPECT_EQ(changed["perspective"].num(), double(-0.01f));
    EXPECT_EQ(changed["decelerationRate"].num(), 0.5);
    EXPECT_EQ(changed["dockRadiusV"].num(), 200);
    EXPECT_EQ(changed["anim"].num(), 4);
    const Json& noFile = r.dock(3);
    // Without a file the radius is 96, whereas a readable file that lacks the key gives 5, as the
    // next test shows. The two sets of defaults are separate and must not be merged.
    EXPECT_EQ(noFile["dockRadiusV"].num(), 96);
    EXPECT_EQ(noFile["dockRadiusH"].num(), 96);
    EXPECT_EQ(noFile["iconSpacingV"].num(), double(1.2f));
    EXPECT_EQ(noFile["iconSpacingH"].num(), double(1.4f));
    EXPECT_EQ(noFile["maxVisibleCountV"].num(), 8);
    EXPECT_EQ(noFile["tiltH"].num(), double(0.9f));
    EXPECT_TRUE(noFile["wraps"].boolean());
    EXPECT_FALSE(noFile["bouncing"].boolean());
    EXPECT_TRUE(noFile["countDependant"].boolean());
    EXPECT_EQ(noFile["anim"].num(), 0);
    EXPECT_EQ(noFile["scrollSpeed"].num(), 1);
    EXPECT_EQ(noFile["perspective"].num(), double(-0.002f));
}

TEST_F(dock_notifications, MissingKeysOfAReadableFileUseTheDocksMissingKeyValues) {
    storeSettings({{"enabledApps", texts({kMail})}, {"kListValue", "3"}});
    // The run is a temporary, but the copied Json shares ownership of its dump and so outlives it.
    const Json dock = runInstalled("dump").dock(0);
    EXPECT_EQ(dock["dockRadiusV"].num(), 5);
    EXPECT_EQ(dock["dockRadiusH"].num(), 5);
    EXPECT_EQ(dock["iconScaleV"].num(), 1);
    EXPECT_EQ(dock["maxVisibleCountH"].num(), 8);
    EXPECT_TRUE(dock["countDependant"].boolean());
    EXPECT_FALSE(dock["bounces"].boolean());
    EXPECT_EQ(dock["scrollSpeed"].num(), 1);
}

}  // namespace
}  // namespace docktest
