// The scenario runner as users run it: the built springboard-sim binary on a
// temporary device root, without the dock library.
#include "platform/foundation/JsonReader.h"
#include "platform/ui/Image.h"

#include <nlohmann/json.hpp>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <sys/wait.h>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;
using namespace std::string_view_literals;

// A file that cannot be opened reads as an empty string, so a missing output file shows up as no
// dumps or no errors.
std::string readFile(const fs::path& path) {
    std::ifstream in(path);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

using Value = nlohmann::ordered_json;

// Writes the value on one line for comparison with expected text. The ordered JSON type keeps
// members in the order of the dump, so the expected strings depend on that order too.
std::string text(const Value& value) { return foundation::dumpJson(value, 0); }

// A missing member fails the test but still gives a null value, so nested calls such as
// member(member(dump, "host"), "badges") go on without throwing. That null is static because a
// reference to it is returned; other results point into the object passed in, which must stay
// alive.
const Value& member(const Value& object, const std::string& key) {
    static const Value missing;
    if (object.is_object())
        if (auto found = object.find(key); found != object.end()) return *found;
    ADD_FAILURE() << "no member " << key << " in " << text(object);
    return missing;
}

// Asks without failing the test, for checks that a member is absent.
bool hasMember(const Value& object, const std::string& key) { return object.is_object() && object.contains(key); }

// A value that is no array gives an empty list, and items that are not strings are left out.
std::vector<std::string> strings(const Value& array) {
    std::vector<std::string> out;
    if (array.is_array())
        for (const auto& item : array)
            if (item.is_string()) out.push_back(item.get<std::string>());
    return out;
}

// Used for frames, which the dump writes as [x, y, width, height]. Items that are not numbers are
// left out, so a wrong one shows as a shorter list.
std::vector<double> numbers(const Value& array) {
    std::vector<double> out;
    if (array.is_array())
        for (const auto& item : array)
            if (item.is_number()) out.push_back(item.get<double>());
    return out;
}

double number(const Value& value) {
    if (value.is_number()) return value.get<double>();
    ADD_FAILURE() << "not a number: " << text(value);
    return 0;
}

// The second type check keeps get from throwing on a value that has just failed the first.
bool boolean(const Value& value) {
    EXPECT_TRUE(value.is_boolean()) << "not a boolean: " << text(value);
    return value.is_boolean() && value.get<bool>();
}

bool isNull(const Value& value) { return value.is_null(); }

// The result of one run of the simulator. The exit code stays -1 when the command did not end by
// an ordinary exit; dumps holds one value for each line of output that parsed.
struct SimRun {
    int exitCode = -1;
    std::vector<Value> dumps;
    std::string output, errors;
};

class DeviceScenarioTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The pid and the test's name keep runs at the same time apart. The directory is cleared
        // first, since an earlier run that was cut off may have left one of the same name.
        base_ = fs::temp_directory_path() / ("device_scenario_" + std::to_string(getpid()) + "_" +
                                             ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(base_);
        fs::create_directories(base_);
        // Only named here, not made: tests that need files on the device before the simulator
        // starts create it themselves.
        root_ = base_ / "root";
    }
    void TearDown() override { fs::remove_all(base_); }

    // Writes the script to a file and runs the binary on it through the shell. Each run overwrites
    // the script and output files, but the device root stays, so a second run in one test finds
    // what the first one left. The environment text is put straight before the program's path and
    // so must end with a space.
    SimRun run(const std::string& script, const std::string& options = "--no-dock", const std::string& environment = "") {
        // The stream is a temporary, closed at the end of this statement, so the script is
        // complete on disk before the simulator reads it.
        std::ofstream(base_ / "script.txt") << script;
        std::string command = environment + std::string(SPRINGBOARD_SIM) + " --root " + root_.string() + " --headless " + options +
                              " --script " + (base_ / "script.txt").string() + " >" + (base_ / "out.txt").string() +
                              " 2>" + (base_ / "err.txt").string();
        int status = std::system(command.c_str());
        SimRun result;
        result.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        result.output = readFile(base_ / "out.txt");
        result.errors = readFile(base_ / "err.txt");
        std::istringstream lines(result.output);
        for (std::string line; std::getline(lines, line);) {
            std::string problem;
            // The output must hold nothing but dumps, one JSON value to a line; any other line
            // fails the test, also in runs that are meant to end with an error.
            auto dump = foundation::parseJson(line, &problem);
            EXPECT_TRUE(dump) << problem << " in: " << line;
            if (dump) result.dumps.push_back(std::move(dump->value()));
        }
        return result;
    }

    // For scripts that must succeed. A wrong exit code is noted but the result is still returned,
    // so callers check the number of dumps before they index into it.
    SimRun runOk(const std::string& script, const std::string& options = "--no-dock") {
        SimRun r = run(script, options);
        EXPECT_EQ(r.exitCode, 0) << r.errors;
        return r;
    }

    fs::path base_, root_;
};

// In the order of the icons from the left. The first is the one that a tap at (57, 48) in the dock
// hits.
const std::vector<std::string> kPhoneDock = {"com.apple.mobilephone", "com.apple.mobilemail", "com.apple.mobilesafari",
                                             "com.apple.Music"};

TEST_F(DeviceScenarioTest, FirstBootInstallsTheStockSetAndTheStockDockShowsItsIcons) {
    SimRun r = runOk("boot\nlayout\ndump\n");
    ASSERT_EQ(r.dumps.size(), 1u);
    const Value& dump = r.dumps[0];
    EXPECT_FALSE(boolean(member(dump, "marker")));
    EXPECT_TRUE(strings(member(dump, "hooks")).empty());
    EXPECT_TRUE(strings(member(dump, "running")).empty());
    EXPECT_TRUE(isNull(member(dump, "dock")));
    EXPECT_TRUE(isNull(member(dump, "settings")));
    const Value& stock = member(dump, "stockDock");
    EXPECT_TRUE(boolean(member(stock, "listViewInDockView")));
    EXPECT_EQ(strings(member(stock, "icons")), kPhoneDock);
    // The dock takes the bottom of a screen 375 wide and 667 high: 571 + 96 = 667.
    EXPECT_EQ(numbers(member(stock, "dockViewFrame")), (std::vector<double>{0, 571, 375, 96}));
    auto installed = strings(member(member(dump, "host"), "installed"));
    EXPECT_NE(std::find(installed.begin(), installed.end(), "com.apple.Diagnostics"), installed.end());

    EXPECT_TRUE(fs::exists(root_ / "Applications/Mail.app/Info.plist"));
    auto icon = ui::Image::fromPngFile(root_ / "Applications/Mail.app/Icon@2x.png");
    ASSERT_TRUE(icon);
    EXPECT_EQ(icon->pixelWidth(), 120);

    // The dump was parsed above with the project's own reader; this has another parser read the
    // same lines, so that a mistake shared by the project's writer and reader does not go unseen.
    std::string check = "python3 -c 'import json,sys; [json.loads(l) for l in sys.stdin]' < " + (base_ / "out.txt").string();
    EXPECT_EQ(std::system(check.c_str()), 0) << "the dump is not JSON to another reader";
}

TEST_F(DeviceScenarioTest, SnapshotDrawsTheScreen) {
    fs::path png = base_ / "screen.png";
    runOk("boot\nbadge com.apple.mobilemail 3\nsnapshot " + png.string() + "\n");
    auto image = ui::Image::fromPngFile(png);
    ASSERT_TRUE(image);
    // The picture has two pixels to a point: 375 by 667 points become 750 by 1334 pixels.
    EXPECT_EQ(image->pixelWidth(), 750);
    EXPECT_EQ(image->pixelHeight(), 1334);
    // In points these are y 500, above the dock's top at 571, and y 650, within the dock.
    std::uint32_t wallpaper = image->pixel(10, 1000), dock = image->pixel(10, 1300);
    EXPECT_EQ(wallpaper >> 24, 0xFFu);
    EXPECT_NE(wallpaper, dock) << "the dock's background stands out";
    // The mail badge: red, left of its number, at the top right of the second
    // dock icon, whose origin is (114, 11) in the dock at (0, 571).
    std::uint32_t badge = image->pixel(2 * (114 + 48), 2 * (571 + 11 + 4));
    EXPECT_GT((badge >> 16) & 0xFF, 200u);
    EXPECT_LT((badge >> 8) & 0xFF, 80u);
}

TEST_F(DeviceScenarioTest, SettingsCommandsChangeOnlyTheFile) {
    // No boot in this script: settings can be written, deleted and dumped without a running home
    // screen. Deleting a key that was not written is no error, or runOk would fail here.
    SimRun r = runOk(
        "write kListValue -string 5\n"
        "write enabledApps -array com.apple.Music com.apple.videos\n"
        "write maxVisIcons-portrait -int 3\n"
        "delete maxVisIcons-portrait\n"
        "delete neverWritten\n"
        "dump\n"
        "remove-settings\n"
        "dump\n");
    ASSERT_EQ(r.dumps.size(), 2u);
    // The deleted key is gone, and enabledApps comes before kListValue although it was written
    // after it. Removing the file later gives null and not an empty object.
    EXPECT_EQ(text(member(r.dumps[0], "settings")), R"({"enabledApps":["com.apple.Music","com.apple.videos"],"kListValue":"5"})");
    EXPECT_FALSE(hasMember(r.dumps[0], "stockDock")) << "nothing runs before boot";
    EXPECT_TRUE(isNull(member(r.dumps[1], "settings")));
}

TEST_F(DeviceScenarioTest, BadgesAndUninstallGoThroughTheHost) {
    SimRun r = runOk(
        "boot\n"
        "badge com.apple.mobilemail 3\n"
        "badge com.apple.Music new\n"
        "badge com.apple.videos 2\n"
        "badge com.apple.videos none\n"
        "uninstall com.apple.mobilenotes\n"
        "dump\n");
    ASSERT_EQ(r.dumps.size(), 1u);
    const Value& host = member(r.dumps[0], "host");
    // The badge "new" is not a number and shows up as 0, while the one set to 2 and then to none
    // has no entry left.
    EXPECT_EQ(text(member(host, "badges")), R"({"com.apple.mobilemail":3,"com.apple.Music":0})");
    auto installed = strings(member(host, "installed"));
    EXPECT_EQ(std::find(installed.begin(), installed.end(), "com.apple.mobilenotes"), installed.end());
    // The application must be gone from the home screen's pages as well as from the installed
    // list, and its folder from the disk, while another application's folder stays.
    EXPECT_EQ(text(member(member(r.dumps[0], "stockDock"), "pages")).find("com.apple.mobilenotes"), std::string::npos);
    EXPECT_FALSE(fs::exists(root_ / "Applications/Notes.app"));
    EXPECT_TRUE(fs::exists(root_ / "Applications/Mail.app"));
}

TEST_F(DeviceScenarioTest, LaunchAndExitReportsComeFromEitherThread) {
    // One report comes from another thread and one does not; both must be in the first dump. The
    // exit then takes away Music alone, so videos still runs in the second.
    SimRun r = runOk(
        "boot\n"
        "launch com.apple.Music thread\n"
        "launch com.apple.videos\n"
        "dump\n"
        "exit com.apple.Music thread\n"
        "dump\n");
    ASSERT_EQ(r.dumps.size(), 2u);
    EXPECT_EQ(strings(member(member(r.dumps[0], "host"), "running")), (std::vector<std::string>{"com.apple.Music", "com.apple.videos"}));
    EXPECT_EQ(strings(member(member(r.dumps[1], "host"), "running")), (std::vector<std::string>{"com.apple.videos"}));
    EXPECT_TRUE(strings(member(r.dumps[1], "launched")).empty()) << "reports are not launches through the icon controller";
}

TEST_F(DeviceScenarioTest, RotationMovesTheDockAndTheHostPostsItsNotifications) {
    SimRun r = runOk("boot\nrotate 3\nmemory-warning\ndump\nrotate 1\ndump\n");
    ASSERT_EQ(r.dumps.size(), 2u);
    const Value& screen = member(r.dumps[0], "screen");
    EXPECT_EQ(number(member(screen, "orientation")), 3);
    EXPECT_EQ(number(member(screen, "width")), 667);
    // In orientation 3 the screen is 667 wide and the dock stands at its right edge: 571 + 96 =
    // 667, with the former width of 375 as its height. Rotating back to 1 must give the first
    // frame again.
    EXPECT_EQ(numbers(member(member(r.dumps[0], "stockDock"), "dockViewFrame")), (std::vector<double>{571, 0, 96, 375}));
    EXPECT_EQ(strings(member(member(r.dumps[0], "host"), "notifications")),
              (std::vector<std::string>{"UIApplicationDidFinishLaunchingNotification", "UIWindowDidRotateNotification",
                                        "UIApplicationDidReceiveMemoryWarningNotification"}));
    EXPECT_EQ(numbers(member(member(r.dumps[1], "stockDock"), "dockViewFrame")), (std::vector<double>{0, 571, 375, 96}));
}

TEST_F(DeviceScenarioTest, TappingAStockDockIconLaunchesItsApplication) {
    // The tap is given as a point within the stock dock, so it needs no dock library; in the
    // dock's 96 points of height, 48 is the middle.
    SimRun r = runOk("boot\ntap 57 48\ndump\n");
    ASSERT_EQ(r.dumps.size(), 1u);
    EXPECT_EQ(strings(member(r.dumps[0], "launched")), (std::vector<std::string>{"com.apple.mobilephone"}));
    EXPECT_EQ(strings(member(member(r.dumps[0], "host"), "running")), (std::vector<std::string>{"com.apple.mobilephone"}));
}

TEST_F(DeviceScenarioTest, RespringKeepsTheFilesAndTheClockButNothingInMemory) {
    fs::create_directories(root_ / "var/mobile/Library");
    // The empty marker file is put there before the first boot, so the dump after the respring can
    // show that it was kept, and the last dump that remove-marker deletes it.
    std::ofstream(root_ / "var/mobile/Library/OrreryFirstRun");
    // Before the respring the script changes things of both kinds: a badge, a launch and the
    // orientation live in memory and must be lost, while the setting is in a file and the clock
    // belongs to the runner, so these must stay.
    SimRun r = runOk(
        "boot\n"
        "badge com.apple.mobilemail 3\n"
        "tap 57 48\n"
        "rotate 3\n"
        "advance 1\n"
        "write wraps -bool false\n"
        "dump\n"
        "respring\n"
        "dump\n"
        "remove-marker\n"
        "dump\n");
    ASSERT_EQ(r.dumps.size(), 3u);
    const Value& before = r.dumps[0];
    const Value& after = r.dumps[1];
    EXPECT_TRUE(boolean(member(after, "marker")));
    EXPECT_EQ(text(member(after, "settings")), R"({"wraps":false})");
    EXPECT_EQ(number(member(after, "time")), number(member(before, "time")));
    // The clock starts at 1000, so after advancing by 1 it must stand at 1001 or later.
    EXPECT_GE(number(member(after, "time")), 1001.0);
    EXPECT_EQ(strings(member(before, "launched")).size(), 1u);
    EXPECT_TRUE(strings(member(after, "launched")).empty());
    EXPECT_EQ(text(member(member(after, "host"), "badges")), "{}");
    EXPECT_EQ(number(member(member(after, "screen"), "orientation")), 1);
    EXPECT_EQ(strings(member(member(after, "host"), "notifications")),
              (std::vector<std::string>{"UIApplicationDidFinishLaunchingNotification"}));
    EXPECT_FALSE(boolean(member(r.dumps[2], "marker")));
}

TEST_F(DeviceScenarioTest, DeviceFactsApplyFromTheNextBoot) {
    SimRun r = runOk(
        "write probe -int 1\n"  // starts a home-screen process before the facts change
        "device idiom pad\n"
        "device version 8.4\n"
        "boot\n"
        "dump\n"
        "device idiom phone\n"
        "device model iPod touch\n"
        "dump\n"
        "respring\n"
        "dump\n");
    ASSERT_EQ(r.dumps.size(), 3u);
    // The process had already started for the write command, yet the facts set after that and
    // before the boot are the ones that count.
    EXPECT_EQ(text(member(r.dumps[0], "device")), R"({"model":"iPhone","idiom":"pad","systemVersion":"8.4"})");
    EXPECT_EQ(number(member(member(r.dumps[0], "screen"), "width")), 768);
    EXPECT_EQ(strings(member(member(r.dumps[0], "stockDock"), "icons")),
              (std::vector<std::string>{"com.apple.mobilesafari", "com.apple.mobilemail", "com.apple.videos", "com.apple.Music"}));
    EXPECT_EQ(text(member(r.dumps[1], "device")), text(member(r.dumps[0], "device"))) << "a running home screen keeps its facts";
    // Both facts changed while the home screen ran take effect after the respring, and the version
    // set before the first boot is still there. The model's name runs to the end of the line,
    // space included.
    EXPECT_EQ(text(member(r.dumps[2], "device")), R"({"model":"iPod touch","idiom":"phone","systemVersion":"8.4"})");
    EXPECT_EQ(strings(member(member(r.dumps[2], "stockDock"), "icons")), kPhoneDock);
}

TEST_F(DeviceScenarioTest, AdvanceMovesTheManualClockExactly) {
    SimRun r = runOk("post OrreryDockChangedNotification\nadvance 0.5\ndump\nboot\nadvance 0.25\ndump\n");
    ASSERT_EQ(r.dumps.size(), 2u);
    // From 1000 the clock goes to 1000.5, and after the boot 0.25 brings it to 1000.75, so the
    // boot itself takes no time. These fractions are exact in binary, so the doubles can be
    // compared for equality.
    EXPECT_EQ(number(member(r.dumps[0], "time")), 1000.5);
    EXPECT_EQ(number(member(r.dumps[1], "time")), 1000.75);
}

TEST_F(DeviceScenarioTest, BadScriptsStopAtTheLineWithExitCode2) {
    struct Case {
        // A view and not a plain C string, because two of the scripts contain a NUL; their
        // literals end in sv so that the length covers what follows it.
        std::string_view script;
        int line;
        const char* message;
    };
    const Case cases[] = {
        {"boot\nfrobnicate\n", 2, "unknown command \"frobnicate\""},
        {"# a comment\n\nrotate 9\n", 3, "must be 0, 1, 2, 3 or 4"},
        {"layout\n", 1, "layout needs a running home screen: boot first"},
        {"respring\n", 1, "boot first"},
        {"boot\nboot\n", 2, "already running"},
        {"boot\nbadge com.example.missing 3\n", 2, "no application \"com.example.missing\" is installed"},
        {"boot\ntap 0\n", 2, "needs the dock library"},
        {"boot\nalert Dismiss\n", 2, "no alert is showing"},
        {"boot\nwrite k -int 1x\n", 2, "not an integer: \"1x\""},
        {"write k -string a\0b\ndump\n"sv, 1, "a NUL character at byte 18"},
        {"boot\nsnapshot screen\0.png\n"sv, 2, "a NUL character at byte 16"},
        {"boot\npost Orrery\xff\xfeName\ndump\n", 2, "byte 12 (0xFF) is not UTF-8: a scenario line must be UTF-8 text"},
        {"boot\nwait-for Orrery\xed\xa0\x80 1\n", 2, "byte 16 (0xED) is not UTF-8"},
    };
    for (const auto& c : cases) {
        SimRun r = run(std::string(c.script));
        EXPECT_EQ(r.exitCode, 2) << c.script;
        std::string expected = "springboard-sim: line " + std::to_string(c.line) + ": ";
        EXPECT_NE(r.errors.find(expected), std::string::npos) << c.script << " gave: " << r.errors;
        EXPECT_NE(r.errors.find(c.message), std::string::npos) << c.script << " gave: " << r.errors;
    }
}

TEST_F(DeviceScenarioTest, AHugeBadLineIsShownCut) {
    SimRun r = run("boot\ntap " + std::string(10 * 1024 * 1024, '1') + "\n");
    EXPECT_EQ(r.exitCode, 2);
    EXPECT_LT(r.errors.size(), 1000u);
    // The error must keep its beginning, with the line number and the reason, while the ten
    // million digits are cut.
    EXPECT_NE(r.errors.find("springboard-sim: line 2: INDEX must be an integer, not \"111"), std::string::npos) << r.errors;
    // The full length is 10 * 1024 * 1024 = 10485760 digits, plus 31 characters up to the opening
    // quote and 1 for the closing quote: 10485792.
    EXPECT_NE(r.errors.find("... (cut; the message is 10485792 bytes long)"), std::string::npos) << r.errors;
}

// A respring asked during another command is carried out after it; a
// wait-for-respring after that is answered by the respring already done, not
// left to a new home screen that never heard the request.
TEST_F(DeviceScenarioTest, ARespringCarriedOutEarlyAnswersTheNextWaitForIt) {
    // Takes away the bus address and points the runtime directory at a path that is not there, so
    // that no session bus is found and the request stays within this simulator.
    const std::string noBus = "env -u DBUS_SESSION_BUS_ADDRESS XDG_RUNTIME_DIR=" + (base_ / "no-runtime").string() + " ";
    fs::create_directories(root_);
    // The request's name carries the device root it is meant for, in canonical form. The directory
    // is made first so that links in the path to it can be resolved.
    const std::string request = "OrreryDeviceRespringRequest:" + fs::weakly_canonical(root_).string();
    SimRun r = run("boot\npost " + request + "\nwait-for-respring 2\ndump\n", "--no-dock", noBus);
    // If the wait were not answered by the respring already done, it would run out and the run
    // would not end with 0.
    EXPECT_EQ(r.exitCode, 0) << r.errors;
    EXPECT_EQ(r.dumps.size(), 1u);
    EXPECT_NE(r.errors.find("asked for a respring: starting a new home screen"), std::string::npos) << r.errors;
}

TEST_F(DeviceScenarioTest, WithoutASessionBusItSaysSoOnceAndRuns) {
    const std::string noBus = "env -u DBUS_SESSION_BUS_ADDRESS XDG_RUNTIME_DIR=" + (base_ / "no-runtime").string() + " ";
    SimRun r = run("boot\npost OrreryDockChangedNotification\nrespring\ndump\n", "--no-dock", noBus);
    EXPECT_EQ(r.exitCode, 0) << r.errors;
    EXPECT_EQ(r.dumps.size(), 1u);
    // One line in all, although the script boots, posts and resprings: the missing bus is not
    // reported again by the new home screen.
    EXPECT_EQ(std::count(r.errors.begin(), r.errors.end(), '\n'), 1) << r.errors;
    // Searching backwards from position 0 finds the text only at the very start, so this checks
    // how the message begins.
    EXPECT_EQ(r.errors.rfind("springboard-sim: no session bus is running (", 0), 0u) << r.errors;
    EXPECT_NE(r.errors.find("): settings that other processes write with --notify will not arrive, and notifications "
                            "stay within the simulator\n"),
              std::string::npos)
        << r.errors;
}

TEST_F(DeviceScenarioTest, CommandsBeforeAnErrorHaveRun) {
    SimRun r = run("boot\ndump\nbogus\ndump\n");
    EXPECT_EQ(r.exitCode, 2);
    // The dump before the bad line was written; the one after it was not reached.
    EXPECT_EQ(r.dumps.size(), 1u);
}

TEST_F(DeviceScenarioTest, ADockLibraryThatDoesNotLoadFailsTheBoot) {
    SimRun r = run("boot\n", "--dock-library " + (base_ / "missing.so").string());
    // A failure of the device or its library ends with 1, and a mistake in the script with 2, as
    // when a tap names an item that the dock does not have.
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_NE(r.errors.find("line 1: cannot load the dock library"), std::string::npos) << r.errors;
}

TEST_F(DeviceScenarioTest, TheLibrarysStateAndItemCentresReachTheRunner) {
    std::string garbled = std::string("--dock-library ") + GARBLED_DOCK;
    SimRun r = run("boot\ntap 0\ndump\ndump\n", garbled);
    EXPECT_EQ(r.exitCode, 1);
    ASSERT_EQ(r.dumps.size(), 1u);
    // This list is the library's own state, which names an application that the device does not
    // have, and not the host's list of running ones.
    EXPECT_EQ(strings(member(r.dumps[0], "running")), (std::vector<std::string>{"com.example.stand-in"}));
    EXPECT_EQ(text(member(r.dumps[0], "dock")), R"({"items":[]})");
    EXPECT_EQ(strings(member(r.dumps[0], "launched")), (std::vector<std::string>{"com.apple.mobilephone"}));
    EXPECT_NE(r.errors.find("line 4: the dock library's debug state is not JSON"), std::string::npos) << r.errors;

    // A new run starts a new process and loads the library again. It gives no centre for an item
    // other than 0, so the tap fails as a mistake in the script.
    r = run("boot\ntap 1\n", garbled);
    EXPECT_EQ(r.exitCode, 2);
    EXPECT_NE(r.errors.find("line 2: item 1 is not loaded in the dock"), std::string::npos) << r.errors;
}

TEST_F(DeviceScenarioTest, AHomeScreenThatDiesIsReportedNotHungOn) {
    // The library aborts while it is loaded at boot. That ends the home screen's process, which is
    // not the runner's own, so the runner is still there to report signal 6, SIGABRT, and to exit
    // with 1.
    SimRun r = run("write kListValue -string 4\nboot\ndump\n", std::string("--dock-library ") + ABORTING_DOCK);
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_NE(r.errors.find("line 2: the home-screen process ended unexpectedly: it was killed by signal 6"), std::string::npos)
        << r.errors;
    EXPECT_TRUE(fs::exists(root_ / "var/mobile/Library/Preferences")) << "the file written before the boot stays";
}

#ifdef ORRERY_DOCK_LIBRARY
TEST_F(DeviceScenarioTest, TheDockLibraryTakesOverTheStockDockFromTheSecondStart) {
    // The first start has no marker, so the library shows its warning and leaves the stock dock
    // alone. After the respring its hooks are in place: Music is reported as running from another
    // thread, and tap 1 presses the dock's second item.
    SimRun r = runOk(
        "boot\n"
        "dump\n"
        "alert Dismiss\n"
        "respring\n"
        "launch com.apple.Music thread\n"
        "tap 1\n"
        "dump\n",
        std::string("--dock-library ") + ORRERY_DOCK_LIBRARY);
    ASSERT_EQ(r.dumps.size(), 2u);
    const Value& first = r.dumps[0];
    EXPECT_TRUE(strings(member(first, "hooks")).empty());
    // at throws when the list of alerts is empty, which gtest reports as a failure of this test.
    const Value& warning = member(first, "alerts").at(0);
    EXPECT_EQ(member(warning, "title"), "Warning");
    EXPECT_EQ(strings(member(warning, "buttons")), (std::vector<std::string>{"Dismiss"}));
    EXPECT_TRUE(boolean(member(warning, "visible")));
    EXPECT_TRUE(boolean(member(member(first, "stockDock"), "listViewInDockView")));

    const Value& later = r.dumps[1];
    EXPECT_FALSE(strings(member(later, "hooks")).empty());
    EXPECT_TRUE(strings(member(member(later, "stockDock"), "icons")).empty());
    EXPECT_FALSE(boolean(member(member(later, "stockDock"), "listViewInDockView")));
    // Both run, but only Mail was started by a tap, so it alone is in the launch record checked
    // next.
    EXPECT_EQ(strings(member(later, "running")), (std::vector<std::string>{"com.apple.Music", "com.apple.mobilemail"}));
    EXPECT_EQ(strings(member(later, "launched")), (std::vector<std::string>{"com.apple.mobilemail"}));
}
#endif

}  // namespace
