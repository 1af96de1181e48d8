// The long hold stepping through the hold actions, the lists each action shows,
// and the changes that move applications within a shown list.
#include "ScenarioHarness.h"

#include <algorithm>

namespace docktest {
namespace {

using dock_holds = DockScenario;

// Zero or negative `times` gives an empty script.
std::string repeat(const std::string& lines, int times) {
    std::string script;
    for (int i = 0; i < times; ++i) script += lines;
    return script;
}

// A hold looks up the code in force in the list and takes the one after it; past the end it goes
// back to code 0, not to the first entry. With {0, 2, 1} the codes run 2, 1, 0, 2, labelled F, B,
// D, F. With {1, 0, 2} they run 2, 0, 2, so the leading 1 is passed over.
TEST_F(dock_holds, EachHoldStepsToTheActionAfterTheOneInForce) {
    struct Case {
        // Without a value the `enabledLongHold` key is not stored at all, which tests the behavior
        // on a missing setting.
        std::optional<std::vector<int>> holdActions;
        std::vector<std::string> labels;  // after each hold
    };
    const Case cases[] = {
        {std::vector<int>{0, 2, 1}, {"F", "B", "D", "F"}},
        {std::vector<int>{1, 0, 2}, {"F", "D", "F"}},  // 1 stands before 0 and is never reached
        {std::vector<int>{2, 1}, {"D", "D"}},          // 0 is not in the list: holds do nothing
        {std::vector<int>{0, 7}, {"D", "D"}},          // 7 counts as 0, the code in force
        {std::nullopt, {"D"}},
    };
    for (const Case& c : cases) {
        // All cases run inside one test, so the settings of the previous case must be cleared
        // first.
        resetDevice();
        foundation::PlistDict settings{{"enabledApps", texts({kMail, kBrowser})}, {"favApps", texts({kMusic})}};
        if (c.holdActions) settings["enabledLongHold"] = integers(*c.holdActions);
        storeSettings(settings);
        // One dump follows each hold, so dump i pairs with label i. The 0.3 s outlasts the two 0.1
        // s slides of a hold.
        ScenarioRun r = runInstalled(repeat("hold\nadvance 0.3\ndump\n", int(c.labels.size())));
        ASSERT_EQ(r.dumps.size(), c.labels.size());
        for (std::size_t i = 0; i < c.labels.size(); ++i)
            EXPECT_EQ(r.dock(i)["label"]["text"].str(), c.labels[i]) << "hold " << i + 1;
    }
}

// The vertical slide recorded on the carousel's layer, or nothing.
std::optional<double> recordedSlide(const Json& dock) {
    const Json& animations = dock["carouselAnimations"];
    for (std::size_t i = 0; i < animations.size(); ++i) {
        const Json& a = animations[i];
        if (a["keyPath"].str() != "position") continue;
        EXPECT_NEAR(a["duration"].num(), 0.1, 1e-9);
        EXPECT_EQ(a["to"]["x"].num(), a["from"]["x"].num());
        return a["to"]["y"].num() - a["from"]["y"].num();
    }
    return std::nullopt;
}

// The drag lasts 0.55 s and the press begins at 0.5 s, so the second dump falls 0.05 s into the
// outward slide. Another 0.1 s lands 0.05 s into the inward slide, and the last dump, 0.25 s after
// the press began, comes after both have ended at 0.2 s.
TEST_F(dock_holds, HoldSlidesTheCarouselOutDownwardsAndBackInFromAbove) {
    struct Case {
        std::vector<int> holdActions;
        bool slides;
        std::vector<std::string> itemsAfter;
    };
    const Case cases[] = {
        {{0, 2}, true, {kMusic}},
        {{0, 7}, true, {kMail, kBrowser}},  // asks for 7, which reloads code 0, still sliding
        {{2, 1}, false, {kMail, kBrowser}},
    };
    for (const Case& c : cases) {
        resetDevice();
        storeSettings({{"enabledApps", texts({kMail, kBrowser})},
                       {"enabledLongHold", integers(c.holdActions)},
                       {"favApps", texts({kMusic})}});
        // A still finger: the long press begins after 0.5 s while it is held.
        ScenarioRun r = runInstalled("dump\ndrag 0 0 0.55\ndump\nadvance 0.1\ndump\nadvance 0.1\ndump");
        ASSERT_EQ(r.dumps.size(), 4u);
        // Taken before the finger goes down, this frame is the baseline for every position below.
        const Json& resting = r.dock(0)["carouselFrame"];
        const double y = resting["y"].num(), h = resting["height"].num();
        // With a zero height, the positions above and below would equal the resting one and the
        // checks could not tell a slide from none.
        ASSERT_GT(h, 0);
        const double down = r.dock(1)["presentationFrame"]["y"].num();
        const double in = r.dock(2)["presentationFrame"]["y"].num();
        // Code 0 is not in this case's list, so the hold finds no next action and the carousel
        // must stay put with no animation recorded.
        if (!c.slides) {
            EXPECT_EQ(down, y);
            EXPECT_FALSE(recordedSlide(r.dock(1)));
            continue;
        }
        // Half-way through each 0.1 s slide: half the height below, then half above.
        EXPECT_NEAR(down, y + h / 2, 1.0);
        // `carouselFrame` already holds the slide's end point while `presentationFrame` is still
        // on the way. With y 400 and height 80, the outward slide shows 440 against an end point
        // of 480, and the inward one 360 against 400.
        EXPECT_EQ(r.dock(1)["carouselFrame"]["y"].num(), y + h);
        EXPECT_EQ(recordedSlide(r.dock(1)), h) << "out by exactly its own height";
        EXPECT_EQ(r.dock(1)["items"].strings(), (std::vector<std::string>{kMail, kBrowser})) << "not yet rebuilt";
        EXPECT_NEAR(in, y - h / 2, 1.0);
        EXPECT_EQ(r.dock(2)["carouselFrame"]["y"].num(), y);
        EXPECT_EQ(recordedSlide(r.dock(2)), h) << "in from exactly its own height above";
        EXPECT_EQ(r.dock(2)["items"].strings(), c.itemsAfter) << "rebuilt between the two slides";
        EXPECT_EQ(r.dock(3)["presentationFrame"]["y"].num(), y);
        EXPECT_FALSE(recordedSlide(r.dock(3)));
    }
}

// The new list must start from its first item, whatever offset the old list had been scrolled to.
TEST_F(dock_holds, HoldChangeShowsTheFirstItemAtOnce) {
    storeSettings({{"enabledApps", texts({kMail, kBrowser, kMusic, kPhone})}, {"enabledLongHold", integers({0, 3})}});
    ScenarioRun r = runInstalled("drag -60 0 1\nadvance 2\ndump\nhold\nadvance 0.3\ndump");
    ASSERT_EQ(r.dumps.size(), 2u);
    ASSERT_NE(r.dock(0)["scrollOffset"].num(), 0) << "the drag should have moved the dock";
    EXPECT_EQ(r.dock(1)["label"]["text"].str(), "BD");
    EXPECT_EQ(r.dock(1)["scrollOffset"].num(), 0);
}

// Each list has code 0 followed by the code under test, so a single hold reaches it. Code 1 shows
// B, 2 shows F and 3 shows BD.
TEST_F(dock_holds, FilterListsPerHoldAction) {
    struct Case {
        const char* name;
        foundation::PlistDict settings;
        std::string badges;
        std::string label;
        std::vector<std::string> items;
    };
    // In the second case Videos has a badge but is not enabled, so it is left out. Mail precedes
    // Music because `enabledApps` lists it first, although Music's badge was set earlier.
    const Case cases[] = {
        {"badged first, then the other enabled ones",
         {{"enabledApps", texts({kMail, kBrowser, kMusic})}, {"enabledLongHold", integers({0, 3})}},
         "badge com.apple.mobilesafari 2\n", "BD", {kBrowser, kMail, kMusic}},
        {"only enabled badged ones, in enabled order",
         {{"enabledApps", texts({kMail, kBrowser, kMusic})}, {"enabledLongHold", integers({0, 1})}},
         "badge com.apple.Music 1\nbadge com.apple.videos 4\nbadge com.apple.mobilemail 9\n", "B", {kMail, kMusic}},
        {"an absent application is skipped",
         {{"enabledApps", texts({"com.example.absent", kMail})}, {"enabledLongHold", integers({0, 1})}},
         "badge com.apple.mobilemail 1\n", "B", {kMail}},
        {"favorites missing", {{"enabledApps", texts({kMail})}, {"enabledLongHold", integers({0, 2})}}, "", "F", {}},
        {"favorites in stored order",
         {{"enabledApps", texts({kMail})}, {"enabledLongHold", integers({0, 2})},
          {"favApps", texts({kVideos, kPhone})}},
         "", "F", {kVideos, kPhone}},
    };
    for (const Case& c : cases) {
        resetDevice();
        storeSettings(c.settings);
        // Badges are set before the hold, so the list is filtered from them as it is built rather
        // than changed afterwards.
        ScenarioRun r = runInstalled(c.badges + "hold\nadvance 0.3\ndump");
        ASSERT_EQ(r.dumps.size(), 1u) << c.name;
        EXPECT_EQ(r.dock(0)["label"]["text"].str(), c.label) << c.name;
        EXPECT_EQ(r.dock(0)["items"].strings(), c.items) << c.name;
        // The number of items the carousel reports has to follow the list, down to zero when no
        // favorites are stored.
        EXPECT_EQ(r.dock(0)["numberOfItems"].num(), double(c.items.size())) << c.name;
    }
}

TEST_F(dock_holds, BadgeAllAppsConsidersEveryInstalledApplication) {
    storeSettings({{"enabledApps", texts({kMail})}, {"enabledLongHold", integers({0, 1})}, {"badgeAllApps", true}});
    ScenarioRun r = runInstalled("badge com.apple.videos 2\nbadge com.apple.mobilemail 1\nhold\nadvance 0.3\ndump");
    auto items = r.dock(0)["items"].strings();
    // The order of the two applications is not part of what is tested, so the list is sorted
    // before comparing.
    std::sort(items.begin(), items.end());
    EXPECT_EQ(items, (std::vector<std::string>{kMail, kVideos}));
}

// The first hold moves from code 0 to 1 and the second from 1 to 3. The badge changes that follow
// each hold act on a list already shown, which brings in applications that building the list would
// have left out.
TEST_F(dock_holds, BadgeChangesMoveApplicationsInAndOutOfABadgeFilteredDock) {
    storeSettings({{"enabledApps", texts({kMail, kBrowser, kMusic})}, {"enabledLongHold", integers({0, 1, 3})}});
    ScenarioRun r = runInstalled(
        "badge com.apple.mobilemail 1\n"
        "badge com.apple.videos 5\n"  // code 0 in force: no change
        "dump\n"
        "hold\nadvance 0.3\n"
        "badge com.apple.videos 3\ndump\n"  // not enabled, still enters at the front
        "badge com.apple.videos 0\ndump\n"
        "hold\nadvance 0.3\n"
        "badge com.apple.mobilemail 0\ndump\n");  // under BD an enabled one leaves too
    ASSERT_EQ(r.dumps.size(), 4u);
    EXPECT_EQ(r.dock(0)["items"].strings(), (std::vector<std::string>{kMail, kBrowser, kMusic}));
    // Videos had a badge of 5 before the hold and the later change to 3 brings it in, ahead of
    // Mail, which was there already.
    EXPECT_EQ(r.dock(1)["items"].strings(), (std::vector<std::string>{kVideos, kMail}));
    EXPECT_EQ(r.dock(2)["items"].strings(), (std::vector<std::string>{kMail}));
    EXPECT_EQ(r.dock(3)["label"]["text"].str(), "BD");
    // Mail is enabled, yet clearing its badge removes it from the list instead of moving it back
    // among the applications without badges.
    EXPECT_EQ(r.dock(3)["items"].strings(), (std::vector<std::string>{kBrowser, kMusic}));
}

// Videos is inserted while the enabled list is on show under code 1. If that insertion also
// changed the enabled list itself, Videos would still be there after the next hold.
TEST_F(dock_holds, BadgeChangesAfterAnAppsChangeLeaveTheEnabledListAlone) {
    storeSettings({{"enabledApps", texts({kMail, kBrowser})}, {"enabledLongHold", integers({0, 1})}});
    ScenarioRun r = runInstalled(
        "hold\nadvance 0.3\n"
        "post OrreryAppsChangedNotification\n"  // shows the enabled list under code 1
        "badge com.apple.videos 3\ndump\n"
        "hold\nadvance 0.3\ndump\n");
    ASSERT_EQ(r.dumps.size(), 2u);
    EXPECT_EQ(r.dock(0)["items"].strings(), (std::vector<std::string>{kVideos, kMail, kBrowser}));
    // Code 1 is the last in the list, so this hold goes back to code 0 and shows the enabled
    // applications again.
    EXPECT_EQ(r.dock(1)["label"]["text"].str(), "D");
    EXPECT_EQ(r.dock(1)["items"].strings(), (std::vector<std::string>{kMail, kBrowser}));
    EXPECT_EQ(r.dock(1)["origItems"].strings(), (std::vector<std::string>{kMail, kBrowser}));
}

// Music is launched before the hold and must already be in the list when it opens. No time is
// advanced between the later launches or the exit and their dumps, so changes made from another
// thread must have reached the dock by then.
TEST_F(dock_holds, RunningApplicationsShowInLaunchOrderAndLaunchesFromAnyThread) {
    storeSettings({{"enabledApps", texts({kMail})}, {"enabledLongHold", integers({0, 4})}});
    ScenarioRun r = runInstalled(
        "launch com.apple.Music\n"
        "hold\nadvance 0.3\ndump\n"
        "launch com.apple.mobilesafari thread\nlaunch com.apple.videos\ndump\n"
        "exit com.apple.Music thread\ndump\n");
    ASSERT_EQ(r.dumps.size(), 3u);
    EXPECT_EQ(r.dock(0)["label"]["text"].str(), "R");
    EXPECT_EQ(r.dock(0)["items"].strings(), std::vector<std::string>{kMusic});
    EXPECT_EQ(r.dock(1)["items"].strings(), (std::vector<std::string>{kMusic, kBrowser, kVideos}));
    EXPECT_EQ(r.dock(1)["numberOfItems"].num(), 3) << "the views were rebuilt after the launch";
    EXPECT_EQ(r.dock(2)["items"].strings(), (std::vector<std::string>{kBrowser, kVideos}));
    // The list of running applications is read from the whole dump, not its dock part, to confirm
    // that the dock agrees with it after the exit.
    EXPECT_EQ(r.dump(2)["running"].strings(), (std::vector<std::string>{kBrowser, kVideos}));
}

}  // namespace
}  // namespace docktest
