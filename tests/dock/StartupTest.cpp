// Start-up and first run: the marker, seeding, the warning, the two hook stages.
#include "ScenarioHarness.h"

#include "platform/foundation/DeviceFiles.h"

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <set>

namespace docktest {
namespace {

using dock_startup = DockScenario;

// Names expected at least once in the dump after a respring. Presence is all that is asked of
// them, because SBRootFolderView._layoutSubviews is hooked a second time at launch and so counts
// 2.
const std::set<std::string> kLoadTimeHooks = {
    "SBDockIconListView.iconsInRowForSpacingCalculation",
    "SBDockIconListView.iconColumnsOrRows",
    "SBDockIconListView.iconRowsForInterfaceOrientation:",
    "SBDockView.initWithDockListView:forSnapshot:",
    "SBRootFolderView._layoutSubviews",
    "SBMainWorkspace.applicationProcessDidExit:withContext:",
    "SBMainWorkspace.applicationProcessDidLaunch:",
};
// Names expected exactly once after a respring, so a launch stage that ran twice would fail on
// them.
const std::set<std::string> kLaunchTimeHooks = {
    "SBRootFolderController.didRotateFromInterfaceOrientation:",
    "SBApplication.setBadge:",
    "SBApplicationController.uninstallApplication:",
};

// Keeps duplicates, since one operation can be hooked in both stages and the tests check how often
// it was. The names go into a local first because both iterators must come from the same
// container.
std::multiset<std::string> hooksOf(const Json& dump) {
    auto names = dump["hooks"].strings();
    return {names.begin(), names.end()};
}

// Nothing marks the device as installed, so the boot is a first start. Dump 0 shows the screen
// with the warning up, dump 1 the same start after Dismiss, and dump 2 the hooked start that
// follows the respring.
TEST_F(dock_startup, FirstStartSeedsWarnsAndChangesNothingThenRespringReplacesTheDock) {
    ScenarioRun r = run("boot\ndump\nalert Dismiss\ndump\nrespring\ndump");
    ASSERT_EQ(r.dumps.size(), 3u);

    // dump() returns a copy, and binding it to a const reference keeps that copy alive to the end
    // of the test.
    const Json& first = r.dump(0);
    EXPECT_TRUE(first["marker"].boolean());
    EXPECT_EQ(first["hooks"].size(), 0u) << "no host operation is replaced on the first start";
    EXPECT_EQ(first["settings"]["enabledApps"].strings(), kPhoneApps);
    EXPECT_EQ(first["settings"]["kListValue"].str(), "3");
    EXPECT_EQ(first["settings"].size(), 2u) << "first run seeds only two keys";
    ASSERT_EQ(first["alerts"].size(), 1u);
    const Json& alert = first["alerts"][0];
    EXPECT_EQ(alert["title"].str(), "Warning");
    EXPECT_EQ(alert["message"].str(),
              "The installation of Orrery moves all the applications on the dock to the homescreen. So please take "
              "a screenshot of how your dock currently looks like and then respring for the tweak to commence.");
    EXPECT_EQ(alert["buttons"].strings(), std::vector<std::string>{"Dismiss"});
    EXPECT_EQ(first["dock"]["type"].num(), 3);
    EXPECT_FALSE(first["dock"]["inDock"].boolean());
    // A dismissed alert stays in the dump's list, so its visible flag tells that it is gone, not
    // the length of the list.
    EXPECT_FALSE(r.dump(1)["alerts"][0]["visible"].boolean());
    EXPECT_TRUE(first["stockDock"]["listViewInDockView"].boolean()) << "the stock dock is unchanged";
    EXPECT_GT(first["stockDock"]["icons"].size(), 0u);

    const Json& second = r.dump(2);
    std::multiset<std::string> hooks = hooksOf(second);
    // The two loops differ on purpose: a count of 1 or more passes for load-time hooks, while
    // launch-time hooks must count exactly 1.
    for (const auto& name : kLoadTimeHooks) EXPECT_TRUE(hooks.count(name)) << name;
    for (const auto& name : kLaunchTimeHooks) EXPECT_EQ(hooks.count(name), 1u) << name;
    EXPECT_EQ(hooks.count("SBRootFolderView._layoutSubviews"), 2u) << "a launch-time layout hook over the load-time one";
    EXPECT_EQ(second["alerts"].size(), 0u) << "the warning comes only once";
    EXPECT_FALSE(second["stockDock"]["listViewInDockView"].boolean()) << "the stock icon row leaves the dock view";
    EXPECT_EQ(second["stockDock"]["icons"].size(), 0u);
    const Json& dock = second["dock"];
    EXPECT_TRUE(dock["inDock"].boolean()) << "the first root-folder layout puts the carousel into the dock";
    EXPECT_EQ(dock["items"].strings(), kPhoneApps);
    EXPECT_GT(dock["frame"]["width"].num(), 0);
    // Compared with the dock's own width instead of a fixed number, so the check does not depend
    // on the screen size.
    EXPECT_EQ(dock["carouselFrame"]["width"].num(), dock["frame"]["width"].num());
}

TEST_F(dock_startup, StatusLabelIsASquareInTheDocksCorner) {
    const Json dock = runInstalled("dump").dock(0);
    const Json& label = dock["label"];
    EXPECT_EQ(label["text"].str(), "D");
    EXPECT_FALSE(label["hidden"].boolean());
    EXPECT_TRUE(label["inDock"].boolean());
    // The label and the dock report the same origin, which puts the 25-point square at the corner
    // where the dock's frame begins.
    EXPECT_EQ(label["frame"]["x"].num(), dock["frame"]["x"].num());
    EXPECT_EQ(label["frame"]["y"].num(), dock["frame"]["y"].num());
    EXPECT_EQ(label["frame"]["width"].num(), 25);
    EXPECT_EQ(label["frame"]["height"].num(), 25);
    // Colour components are not negative, so a sum of 0 means that red, green and blue are each 0:
    // a black background.
    EXPECT_EQ(label["background"]["r"].num() + label["background"]["g"].num() + label["background"]["b"].num(), 0);
    EXPECT_EQ(label["textColor"]["r"].num(), 1);
    EXPECT_TRUE(label["centred"].boolean());
    EXPECT_TRUE(label["fitsWidth"].boolean());
}

TEST_F(dock_startup, StatusLabelStartsHiddenWhenTheSettingSaysSo) {
    // Stored before the boot, so the label must be hidden from the start, without a notification
    // to make the dock read its settings again.
    storeSettings({{"enabledApps", texts({kMail})}, {"removeActionLabel", true}});
    EXPECT_TRUE(runInstalled("dump").dock(0)["label"]["hidden"].boolean());
}

TEST_F(dock_startup, ItemsThatAreNotLoadedHaveNoCentre) {
    storeSettings({{"enabledApps", texts({kMail, kBrowser})}});
    markInstalled();
    ScenarioRun r = run("boot\ntap 1\ntap 5\n", false);
    EXPECT_EQ(r.exitCode, 2);
    EXPECT_NE(r.errors.find("line 3"), std::string::npos) << "item 1 is loaded, item 5 is not: " << r.errors;
}

TEST_F(dock_startup, DeletedSettingsAreSeededAgainWithoutWarningAndTheDockStaysEmptyUntilTheAppsNotification) {
    // No settings are stored beforehand, so this is a hooked start without a settings file. The
    // first dump shows the file already seeded but the dock still empty; the posted notification
    // makes the dock take up the seeded list.
    ScenarioRun r = runInstalled("dump\npost OrreryAppsChangedNotification\ndump");
    ASSERT_EQ(r.dumps.size(), 2u);
    EXPECT_EQ(r.dump(0)["alerts"].size(), 0u);
    EXPECT_EQ(r.dump(0)["settings"]["enabledApps"].strings(), kPhoneApps);
    EXPECT_EQ(r.dock(0)["items"].size(), 0u) << "the controller read the settings before they were seeded";
    EXPECT_EQ(r.dock(0)["numberOfItems"].num(), 0);
    EXPECT_EQ(r.dock(1)["items"].strings(), kPhoneApps);
    // Read before seeding: the no-file radius; a seeded file alone would give 5.
    EXPECT_EQ(r.dock(0)["dockRadiusV"].num(), 96.0);
}

TEST_F(dock_startup, SeededListFollowsTheDeviceKind) {
    struct Case {
        const char* deviceLines;
        std::vector<std::string> expected;
    };
    // The last case sets both facts and expects the iPod list, so the model takes precedence over
    // the pad idiom.
    const Case cases[] = {
        {"", kPhoneApps},
        {"device model iPod touch\n", {kMessages, kMail, kBrowser, kMusic}},
        {"device idiom pad\n", {kBrowser, kMail, kVideos, kMusic}},
        {"device model iPod touch\ndevice idiom pad\n", {kMessages, kMail, kBrowser, kMusic}},
    };
    for (const Case& c : cases) {
        // Without a fresh device, the marker and the seeded list left by the previous case would
        // turn this start into a hooked one that seeds nothing.
        resetDevice();
        // The device lines stand before "boot" because the list is chosen while the first start
        // seeds the settings.
        ScenarioRun r = run(std::string(c.deviceLines) + "boot\ndump");
        ASSERT_EQ(r.dumps.size(), 1u) << c.deviceLines;
        EXPECT_EQ(r.dump(0)["settings"]["enabledApps"].strings(), c.expected) << c.deviceLines;
    }
}

TEST_F(dock_startup, CarouselTypeAtStartComesFromTheStoredType) {
    struct Case {
        foundation::PlistDict settings;
        double type;
    };
    // A numeric string and an integer both give their number, and text without a number gives 0. A
    // value of the wrong kind, or a file without the key, gives the default 3.
    const Case cases[] = {
        {{{"kListValue", "7"}}, 7},
        {{{"kListValue", 5}}, 5},
        {{{"kListValue", "wheel"}}, 0},
        {{{"kListValue", texts({"5"})}}, 3},  // a list is no type
        {{{"wraps", true}}, 3},
    };
    for (const Case& c : cases) {
        resetDevice();
        // The type is read at start, so the settings must be in place before the boot.
        storeSettings(c.settings);
        EXPECT_EQ(runInstalled("dump").dock(0)["type"].num(), c.type);
    }
}

TEST_F(dock_startup, RegistersWithTheIconLayoutExtensionWhenInstalled) {
    const auto installed = root_ / "device/Library/IconLayout/IconLayout.so";
    // copy_file does not create missing folders and would throw on an empty device.
    std::filesystem::create_directories(installed.parent_path());
    std::filesystem::copy_file(ICONLAYOUT_PROBE, installed);
    const auto record = root_ / "registered.txt";
    // The probe finds its output file through this variable, so it has to be set before the
    // simulator starts. It is cleared after the run to keep it from reaching later tests in this
    // process.
    setenv("ICONLAYOUT_PROBE_RECORD", record.c_str(), 1);
    runInstalled("dump");
    unsetenv("ICONLAYOUT_PROBE_RECORD");
    std::ifstream in(record);
    std::string registered;
    // If no record was written, the string stays empty and the comparison fails.
    std::getline(in, registered);
    EXPECT_EQ(registered, "Orrery");
}

TEST_F(dock_startup, WithoutMarkerAStartIsAFirstStartAgain) {
    // The boot is a hooked one; the respring then finds no marker. It warns again, installs no
    // hooks and writes the marker anew, which is why the dump shows it as present.
    ScenarioRun r = runInstalled("remove-marker\nrespring\ndump");
    ASSERT_EQ(r.dumps.size(), 1u);
    EXPECT_EQ(r.dump(0)["hooks"].size(), 0u);
    EXPECT_EQ(r.dump(0)["alerts"].size(), 1u);
    EXPECT_TRUE(r.dump(0)["marker"].boolean());
    EXPECT_FALSE(r.dock(0)["inDock"].boolean());
}

// What a first-run seeding found at the settings path and kept aside.
std::vector<std::filesystem::path> backupsIn(const std::filesystem::path& folder) {
    std::vector<std::filesystem::path> backups;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        const std::string name = entry.path().filename();
        // The settings file itself, org.orrery.dock.plist, does not match this prefix, so the
        // seeded file is not counted as a backup.
        if (name.starts_with("org.orrery.dock.unreadable-") && name.ends_with(".plist"))
            backups.push_back(entry.path());
    }
    return backups;
}

// Reads the bytes unchanged, whitespace and line ends included. A file that cannot be opened gives
// an empty string.
std::string bytesOf(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

TEST_F(dock_startup, AnUnreadableSettingsFileIsKeptBesideTheSeededOne) {
    namespace fs = std::filesystem;
    // Resolved once for the whole table, so the cases rely on resetDevice() keeping the same root
    // folder.
    const fs::path settingsPath = *foundation::hostPath("/var/mobile/Library/Preferences/org.orrery.dock.plist");
    const fs::path folder = settingsPath.parent_path();
    const std::string whole = "<?xml version=\"1.0\"?><plist version=\"1.0\"><dict><key>favApps</key><array>"
                              "<string>com.apple.Music</string></array></dict></plist>";
    struct Case {
        const char* what;
        std::function<void()> make;
        // Chooses what must survive: the link's target text for links, the file's bytes otherwise.
        bool isLink;
    };
    // The truncated case keeps 60 bytes of the list: 21 for the XML declaration, 21 for the plist
    // tag, 6 for the dict tag, 5 for the key tag and the 7 of "favApps". It thus ends inside an
    // open key element.
    const Case cases[] = {
        {"truncated", [&] { std::ofstream(settingsPath) << whole.substr(0, 60); }, false},
        {"corrupt", [&] { std::ofstream(settingsPath) << "favApps = (Music)"; }, false},
        {"unreadable mode",
         [&] {
             std::ofstream(settingsPath) << "\x01\x02 not a list";
             // The mode is dropped after the write, as the file could not be opened for writing
             // afterwards. Root can read it regardless of the mode, and then the contents still do
             // not parse as a list.
             fs::permissions(settingsPath, fs::perms::none);
         },
         false},
        {"link to nothing", [&] { fs::create_symlink(folder / "gone.plist", settingsPath); }, true},
        {"link to a folder", [&] { fs::create_directory_symlink(folder, settingsPath); }, true},
    };
    for (const Case& c : cases) {
        resetDevice();
        // The reset leaves an empty device, so the folder must exist again before a case can put
        // its file or link there.
        fs::create_directories(folder);
        c.make();
        // Taken before the run, because the run moves the original away. A link is read as a link,
        // since following it would lead to nothing or to a folder.
        const std::string original = c.isLink ? fs::read_symlink(settingsPath).string() : bytesOf(settingsPath);
        ScenarioRun r = runInstalled("dump\nrespring\ndump");
        ASSERT_EQ(r.dumps.size(), 2u) << c.what;
        EXPECT_EQ(r.dump(0)["settings"]["enabledApps"].strings(), kPhoneApps) << c.what;

        const auto backups = backupsIn(folder);
        // Counted after two starts: a second backup would mean that the respring had rejected the
        // file seeded by the boot.
        ASSERT_EQ(backups.size(), 1u) << c.what << ": kept once, and no reseed at the next start";
        EXPECT_EQ(c.isLink ? fs::read_symlink(backups[0]).string() : bytesOf(backups[0]), original) << c.what;
        // symlink_status does not follow links, so a link that merely leads to a regular file
        // would fail here.
        EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(settingsPath))) << c.what;
        // The seeded file has its own mode and does not take over the empty mode of the file it
        // replaced.
        EXPECT_EQ(fs::status(settingsPath).permissions(), fs::perms(0644)) << c.what;
        EXPECT_EQ(r.dump(1)["settings"]["enabledApps"].strings(), kPhoneApps) << c.what;
    }
}

TEST_F(dock_startup, AnEarlierBackupIsNeverOverwritten) {
    namespace fs = std::filesystem;
    const fs::path settingsPath = *foundation::hostPath("/var/mobile/Library/Preferences/org.orrery.dock.plist");
    fs::create_directories(settingsPath.parent_path());
    markInstalled();
    // Each round spoils the settings file again, the second time over the file seeded by the first
    // run. Both runs therefore have something to set aside, and a reused backup name would lose
    // the first contents.
    for (const char* bytes : {"first bad file", "second bad file"}) {
        std::ofstream(settingsPath) << bytes;
        run("boot\ndump");
    }
    std::vector<std::string> kept;
    for (const auto& backup : backupsIn(settingsPath.parent_path())) kept.push_back(bytesOf(backup));
    // Directory order is unspecified, so the contents are sorted before they are compared.
    std::sort(kept.begin(), kept.end());
    EXPECT_EQ(kept, (std::vector<std::string>{"first bad file", "second bad file"}));
}

}  // namespace
}  // namespace docktest
