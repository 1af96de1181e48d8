// The dock's item views: icon views with label and badge as the settings say,
// the running-application highlight, the per-orientation scale, the fallback
// for an application without an icon, and the image cache.
#include "ScenarioHarness.h"

namespace docktest {
namespace {

using dock_items = DockScenario;

// Looks only at the slots the dock has loaded, so an item scrolled out of reach counts as missing.
// Entries with a null id are skipped before str() is called, as str() throws on anything that is
// not a text. When an id occurs twice, the first slot wins.
Json loadedItem(const Json& dock, const std::string& id) {
    for (std::size_t i = 0; i < dock["loaded"].size(); ++i)
        if (!dock["loaded"][i]["id"].isNull() && dock["loaded"][i]["id"].str() == id) return dock["loaded"][i];
    // Throwing here names the id that was sought, where a null result would only fail later on
    // some unrelated accessor.
    throw std::runtime_error("no loaded item " + id);
}

TEST_F(dock_items, LabelsAndBadgesFollowTheSettings) {
    struct Case {
        bool removeLabels, removeBadges;
    };
    // All four combinations run, so one setting leaking into the other would show up as a wrong
    // label or badge.
    for (const Case c : {Case{false, false}, Case{true, false}, Case{false, true}, Case{true, true}}) {
        // Starts each case on an empty device; settings and badges from the previous case would
        // otherwise carry over.
        resetDevice();
        storeSettings({{"enabledApps", texts({kMail, kBrowser})},
                       {"removeLabels", c.removeLabels},
                       {"removeBadges", c.removeBadges}});
        // The views are rebuilt after the badge is set.
        ScenarioRun r = runInstalled("badge com.apple.mobilemail 4\npost OrreryAppsChangedNotification\ndump");
        const Json& view = loadedItem(r.dock(0), kMail)["view"];
        EXPECT_EQ(view["kind"].str(), "icon");
        EXPECT_EQ(view["label"].boolean(), !c.removeLabels);
        // The script has set a badge of 4, so a missing badge can only come from removeBadges.
        EXPECT_EQ(view["badge"].boolean(), !c.removeBadges);
        // Without a label the view shrinks to exactly its artwork. With one it is taller than the
        // artwork, because the label needs room of its own.
        if (c.removeLabels) {
            EXPECT_EQ(view["frame"]["width"].num(), view["artworkFrame"]["width"].num());
            EXPECT_EQ(view["frame"]["height"].num(), view["artworkFrame"]["height"].num());
        } else {
            EXPECT_GT(view["frame"]["height"].num(), view["artworkFrame"]["height"].num());
        }
    }
}

// The three dumps are the states before the badge, with a badge of 4, and after a badge of 0,
// which takes it away again. Nothing is posted in between, so the change has to reach the view
// already on show.
TEST_F(dock_items, ABadgeSetWhileTheDockShowsTheIconAppearsOnItUnlessBadgesAreRemoved) {
    for (bool removeBadges : {false, true}) {
        resetDevice();
        storeSettings({{"enabledApps", texts({kMail, kBrowser})}, {"removeBadges", removeBadges}});
        // No rebuild of the item views between the badge and the dump.
        ScenarioRun r = runInstalled("dump\nbadge com.apple.mobilemail 4\ndump\nbadge com.apple.mobilemail 0\ndump");
        ASSERT_EQ(r.dumps.size(), 3u);
        EXPECT_FALSE(loadedItem(r.dock(0), kMail)["view"]["badge"].boolean()) << removeBadges;
        // Only the middle dump depends on the setting; the other two expect no badge either way.
        EXPECT_EQ(loadedItem(r.dock(1), kMail)["view"]["badge"].boolean(), !removeBadges);
        EXPECT_FALSE(loadedItem(r.dock(2), kMail)["view"]["badge"].boolean()) << removeBadges;
    }
}

// The highlight has two forms. With labels it colours the label's background and leaves the shadow
// invisible; without labels there is nothing to colour, so the icon's shadow becomes the glow.
TEST_F(dock_items, RunningApplicationsAreHighlightedOnTheLabelOrWithAGlow) {
    for (bool removeLabels : {false, true}) {
        resetDevice();
        storeSettings({{"enabledApps", texts({kMail, kBrowser})},
                       {"isGlowBGOn", true},
                       {"GlowColor", "rgba:0:1:0:1:0"},
                       {"removeLabels", removeLabels}});
        // Only mail is launched, which leaves the browser in the same dump as the idle item to
        // compare with.
        ScenarioRun r = runInstalled("launch com.apple.mobilemail\ndump");
        const Json& running = loadedItem(r.dock(0), kMail)["view"];
        const Json& idle = loadedItem(r.dock(0), kBrowser)["view"];
        if (!removeLabels) {
            // GlowColor has 0 for red and 1 for green, so checking both channels tells the
            // configured colour from white (1, 1) and from black (0, 0).
            EXPECT_EQ(running["labelBackground"]["g"].num(), 1);
            EXPECT_EQ(running["labelBackground"]["r"].num(), 0);
            EXPECT_EQ(running["shadow"]["opacity"].num(), 0);
        } else {
            EXPECT_EQ(running["shadow"]["color"]["g"].num(), 1);
            EXPECT_EQ(running["shadow"]["color"]["r"].num(), 0);
            EXPECT_EQ(running["shadow"]["opacity"].num(), 1);
            EXPECT_EQ(running["shadow"]["radius"].num(), 5);
            // A zero offset spreads the glow evenly around the icon instead of dropping it to one
            // side.
            EXPECT_EQ(running["shadow"]["offset"].numbers(), (std::vector<double>{0, 0}));
        }
        EXPECT_EQ(idle["shadow"]["opacity"].num(), 0);
        // An idle item may have no label background at all or one in another colour. The null test
        // comes first because indexing a null value throws.
        EXPECT_TRUE(idle["labelBackground"].isNull() || idle["labelBackground"]["g"].num() != 1);
    }
}

// This GlowColor has four numbers where the previous test's has five. The highlight is still
// drawn, in opaque black (green 0, alpha 1), rather than being dropped.
TEST_F(dock_items, MalformedGlowColourHighlightsInBlack) {
    storeSettings({{"enabledApps", texts({kMail})}, {"isGlowBGOn", true}, {"GlowColor", "rgba:0:1:0:1"}});
    ScenarioRun r = runInstalled("launch com.apple.mobilemail\ndump");
    const Json& colour = loadedItem(r.dock(0), kMail)["view"]["labelBackground"];
    EXPECT_EQ(colour["g"].num(), 0);
    EXPECT_EQ(colour["a"].num(), 1);
}

// The scale is applied to the view's sublayers and not to its frame, so the carousel's slot width
// stays the same at every scale.
TEST_F(dock_items, IconScaleFollowsTheOrientationWhileTheSlotKeepsItsWidth) {
    storeSettings({{"enabledApps", texts({kMail, kBrowser})},
                   {"iconScale-portrait", 1.5},
                   {"iconScale-landscape", 0.5}});
    ScenarioRun r = runInstalled("dump\nrotate 3\ndump\nrotate 1\ndump");
    ASSERT_EQ(r.dumps.size(), 3u);
    // One value per dump: portrait at the start, landscape after "rotate 3", portrait again after
    // "rotate 1". Both scales are exact in binary, so they can be compared with EXPECT_EQ.
    const double scales[] = {1.5, 0.5, 1.5};
    for (std::size_t i = 0; i < 3; ++i) {
        const Json& view = loadedItem(r.dock(i), kMail)["view"];
        // The transform is a 4x4 matrix listed as 16 numbers. Indices 0, 5 and 10 are its
        // diagonal, the x, y and z scales; z has to stay 1.
        EXPECT_EQ(view["sublayerTransform"][0].num(), scales[i]) << "dump " << i;
        EXPECT_EQ(view["sublayerTransform"][5].num(), scales[i]) << "dump " << i;
        EXPECT_EQ(view["sublayerTransform"][10].num(), 1) << "dump " << i;
        // With a scale of 1.5 the slot would be half as wide again if the scale reached the frame;
        // this equality rules that out.
        EXPECT_EQ(r.dock(i)["itemWidth"].num(), view["frame"]["width"].num()) << "dump " << i;
    }
}

TEST_F(dock_items, ApplicationWithoutAnIconGetsTheFallbackViewAndATapLaunchesNothing) {
    storeSettings({{"enabledApps", texts({"com.example.absent", kMail})}});
    // "tap 0" hits the uninstalled application because it comes first in enabledApps. The advance
    // lets a delayed launch show up before the second dump.
    ScenarioRun r = runInstalled("dump\ntap 0\nadvance 1\ndump");
    const Json& view = loadedItem(r.dock(0), "com.example.absent")["view"];
    EXPECT_EQ(view["kind"].str(), "fallback");
    EXPECT_EQ(view["frame"]["width"].num(), 60);
    EXPECT_EQ(view["frame"]["height"].num(), 74);
    EXPECT_TRUE(view["image"].boolean()) << "the system icon";
    EXPECT_EQ(r.dump(1)["launched"].size(), 0u);
}

TEST_F(dock_items, AReusedIconViewBecomesTheFallbackForAnApplicationWithoutAnIcon) {
    // Three visible slots: scrolling to the end pools the views of the first
    // items and hands one of them to the uninstalled application's slot.
    storeSettings({{"enabledApps", texts({kMail, kBrowser, kMusic, kPhone, kMessages, "com.example.absent"})},
                   {"maxVisIcons-portrait", 3}});
    // The taps go one item at a time, each followed by simulated time, so that every scroll
    // finishes before the next tap.
    ScenarioRun r = runInstalled("tap 1\nadvance 1\ntap 2\nadvance 1\ntap 3\nadvance 1\ntap 4\nadvance 1\n"
                                 "tap 5\nadvance 1\ndump");
    ASSERT_EQ(r.dumps.size(), 1u);
    // Guards the check below: the fallback slot is only worth inspecting once the dock has come to
    // rest on the last item.
    ASSERT_EQ(r.dock(0)["currentItemIndex"].num(), 5);
    EXPECT_EQ(loadedItem(r.dock(0), "com.example.absent")["view"]["kind"].str(), "fallback");
    // Five taps but four launches: items 1 to 4 each add one, and item 5 adds none.
    EXPECT_EQ(r.dump(0)["launched"].strings(), (std::vector<std::string>{kBrowser, kMusic, kPhone, kMessages}))
        << "the tap on the fallback launches nothing";
}

TEST_F(dock_items, MemoryWarningEmptiesTheImageCacheAndTheNextFallbackReloadsIt) {
    storeSettings({{"enabledApps", texts({"com.example.absent", kMail})}});
    // The warning and the notification are separate steps, so the second dump shows the cache
    // empty before a rebuild can fill it.
    ScenarioRun r = runInstalled("dump\nmemory-warning\ndump\npost OrreryAppsChangedNotification\ndump");
    ASSERT_EQ(r.dumps.size(), 3u);
    // Two items are on show but the count is 1, so only the fallback's image is cached here and
    // mail's icon adds no entry.
    EXPECT_EQ(r.dock(0)["iconCache"].num(), 1);
    EXPECT_EQ(r.dock(1)["iconCache"].num(), 0);
    EXPECT_EQ(r.dock(2)["iconCache"].num(), 1);
    EXPECT_TRUE(loadedItem(r.dock(2), "com.example.absent")["view"]["image"].boolean());
}

TEST_F(dock_items, IconsBadgesAndLookupsWorkOnEverySystemVersion) {
    // Each version answers a different set of host operations.
    for (const char* version : {"9.3", "8.4", "7.1", "5.1", "3.2"}) {
        resetDevice();
        storeSettings({{"enabledApps", texts({kMail, "com.example.absent", kBrowser})},
                       {"enabledLongHold", integers({0, 1})},
                       {"removeBadges", true}});
        // runInstalled boots first, so the version is changed on a booted device and the respring
        // has to follow before anything is checked. The badge comes after the respring, and the
        // post then rebuilds the views with it.
        ScenarioRun r = runInstalled(std::string("device version ") + version +
                                     "\nrespring\nbadge com.apple.mobilemail 2\n"
                                     "post OrreryAppsChangedNotification\ndump\nhold\nadvance 0.3\ndump");
        ASSERT_EQ(r.dumps.size(), 2u) << version;
        const Json& mail = loadedItem(r.dock(0), kMail)["view"];
        EXPECT_EQ(mail["kind"].str(), "icon") << version;
        EXPECT_TRUE(mail["label"].boolean()) << version;
        EXPECT_FALSE(mail["badge"].boolean()) << version;
        const Json& absent = loadedItem(r.dock(0), "com.example.absent")["view"];
        EXPECT_EQ(absent["kind"].str(), "fallback") << version;
        EXPECT_TRUE(absent["image"].boolean()) << version;
        // Mail is the only application given a badge, and the hold leaves it alone in the dock.
        // This holds although removeBadges hides the badge itself, so choosing the items does not
        // depend on what is drawn.
        EXPECT_EQ(r.dock(1)["items"].strings(), std::vector<std::string>{kMail}) << version;
    }
}

TEST_F(dock_items, UninstallRemovesTheApplicationFromTheEnabledList) {
    // Mail is listed twice on purpose: the uninstall has to drop both copies, turning mail,
    // browser, mail, music into browser, music.
    storeSettings({{"enabledApps", texts({kMail, kBrowser, kMail, kMusic})},
                   {"favApps", texts({kBrowser})},
                   {"enabledLongHold", integers({0, 2})},
                   {"someOtherKey", "kept"}});
    ScenarioRun r = runInstalled(
        "uninstall com.apple.mobilemail\ndump\n"
        "hold\nadvance 0.3\ndump\n"
        "uninstall com.apple.videos\ndump\n");
    ASSERT_EQ(r.dumps.size(), 3u);
    EXPECT_EQ(r.dump(0)["settings"]["enabledApps"].strings(), (std::vector<std::string>{kBrowser, kMusic}));
    // The settings file is rewritten by the uninstall, and keys it has no business with must
    // survive.
    EXPECT_EQ(r.dump(0)["settings"]["someOtherKey"].str(), "kept");
    // The script posts no notification itself, so the dock's new items come from the uninstall
    // alone.
    EXPECT_EQ(r.dock(0)["items"].strings(), (std::vector<std::string>{kBrowser, kMusic}));
    EXPECT_EQ(r.dock(1)["items"].strings(), std::vector<std::string>{kBrowser}) << "favorites";
    // Not enabled: the list is written unchanged and the notification still
    // replaces the favorites on show by the enabled list.
    EXPECT_EQ(r.dump(2)["settings"]["enabledApps"].strings(), (std::vector<std::string>{kBrowser, kMusic}));
    EXPECT_EQ(r.dock(2)["items"].strings(), (std::vector<std::string>{kBrowser, kMusic}));
    EXPECT_EQ(r.dock(2)["label"]["text"].str(), "F");
    // The favorites on show were replaced, but the stored favorites list was not touched.
    EXPECT_EQ(r.dump(2)["settings"]["favApps"].strings(), std::vector<std::string>{kBrowser});
}

}  // namespace
}  // namespace docktest
