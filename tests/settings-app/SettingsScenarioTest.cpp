// The simulated Settings application as users run it: settings-sim on a
// temporary device root, driven by scenarios, checked through its dump.
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <cstdlib>
#include <functional>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <sys/wait.h>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;
using Json = nlohmann::json;

constexpr const char* kExchange = "/var/mobile/Library/OrrerySettings.ORS";
constexpr const char* kSettingsFile = "/var/mobile/Library/Preferences/org.orrery.dock.plist";
// The order matters: tests compare this list with the dumped notifications as a whole array, so a
// missing, extra or swapped name fails. The import test appends one more name to it.
const std::vector<std::string> kResetNotifications = {
    "OrreryCarouselChangeNotification", "OrreryAppsChangedNotification", "OrreryBadgeChangeNotification",
    "OrreryColorChangeNotification", "OrreryLabelChangeNotification"};

// Returns an empty string for a file that cannot be opened, so a caller comparing two reads must
// first make sure that the file was there.
std::string readFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

std::string plist(const std::string& body) {
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<!DOCTYPE plist PUBLIC \"-//Apple//DTD PLIST 1.0//EN\" "
           "\"http://www.apple.com/DTDs/PropertyList-1.0.dtd\">\n<plist version=\"1.0\">\n" +
           body + "\n</plist>\n";
}

// Collects the titles in dump order across the sections. The dump is const, and operator[] on a
// const Json needs the key to exist, so call this on dumps that have rows.
std::vector<std::string> rowTitles(const Json& dump) {
    std::vector<std::string> titles;
    for (const auto& row : dump["rows"]) titles.push_back(row["title"]);
    return titles;
}

// Needs at least one alert, as back() on an empty array is undefined. The alerts of one run
// accumulate, answered ones included, so this is the latest and not necessarily one still showing.
const Json& lastAlert(const Json& dump) { return dump["alerts"].back(); }

struct SimRun {
    // Stays -1 when the simulator did not exit by itself, for instance when a signal ended it, so
    // it can match none of the exit codes 0, 1 and 2 that the tests expect.
    int exitCode = -1;
    std::vector<Json> dumps;
    std::string errors;
};

// Gives each test its own directory, which holds the script, the captured output and the device
// root. Runs within one test share root_, so a later run boots the device the earlier one left; a
// test that needs a new device removes root_ itself. Counters such as alerts and notifications
// start afresh with each process, while the files stay.
class SettingsScenarioTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id and the test name together keep test processes running side by side out
        // of each other's directories.
        base_ = fs::temp_directory_path() / ("settings_app_" + std::to_string(getpid()) + "_" +
                                             ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // Clears what an interrupted run with the same process id and test name may have left. The
        // root is only named below, not created, so the first boot meets a device with no files.
        fs::remove_all(base_);
        fs::create_directories(base_);
        root_ = base_ / "root";
    }
    void TearDown() override { fs::remove_all(base_); }

    // These scenarios need no session bus; `environment` prefixes the command.
    SimRun run(const std::string& script, const std::string& environment = "", const std::string& options = "") {
        // The temporary stream closes at the end of this statement, so the script is completely on
        // disk before the simulator starts.
        std::ofstream(base_ / "script.txt") << script;
        // The environment text is joined directly to the program path, so it must end in a blank;
        // the options get their blanks here. Output and errors go to separate files, because each
        // output line must parse as a dump.
        std::string command = environment + std::string(SETTINGS_SIM) + " " + options + " --root " + root_.string() +
                              " --headless --script " + (base_ / "script.txt").string() + " >" +
                              (base_ / "out.txt").string() + " 2>" + (base_ / "err.txt").string();
        int status = std::system(command.c_str());
        SimRun result;
        // std::system returns a wait status, not an exit code, so it has to be unpacked, and only
        // when the shell ended normally.
        result.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        result.errors = readFile(base_ / "err.txt");
        std::istringstream lines(readFile(base_ / "out.txt"));
        for (std::string line; std::getline(lines, line);) {
            // With exceptions turned off, a line that is not JSON comes back as a discarded value.
            // It is reported with its text and still stored, so the number of dumps keeps matching
            // the number of output lines.
            Json dump = Json::parse(line, nullptr, false);
            EXPECT_FALSE(dump.is_discarded()) << line;
            result.dumps.push_back(std::move(dump));
        }
        return result;
    }

    // The check cannot be an ASSERT in a function that returns a value, so a failed run still
    // comes back to the caller. That is why tests assert the number of dumps before they index
    // into them.
    SimRun runOk(const std::string& script) {
        SimRun r = run(script);
        EXPECT_EQ(r.exitCode, 0) << r.errors;
        return r;
    }

    // A host file for `put`.
    std::string hostFile(const std::string& name, const std::string& bytes) {
        fs::path path = base_ / name;
        std::ofstream(path, std::ios::binary) << bytes;
        return path.string();
    }

    // Strips the leading slash first: joining an absolute path with / would replace root_
    // altogether and name a file on the host. "/var/mobile/a" thus becomes root_ followed by
    // "var/mobile/a".
    fs::path device(const std::string& devicePath) const { return root_ / devicePath.substr(1); }

    fs::path base_, root_;
};

TEST_F(SettingsScenarioTest, BootInstallsTheBundleAndOpenShowsTheRootPageThemed) {
    SimRun r = runOk("boot\nopen\ndump\n");
    ASSERT_EQ(r.dumps.size(), 1u);
    const Json& d = r.dumps[0];
    EXPECT_TRUE(fs::exists(root_ / "Library/PreferenceBundles/OrrerySettings.bundle/OrrerySettings.so"));
    EXPECT_TRUE(fs::exists(root_ / "Library/PreferenceBundles/OrrerySettings.bundle/Icon-60.png"));
    EXPECT_TRUE(fs::exists(root_ / "Applications/Mail.app/Info.plist")) << "a new device gets the stock set";
    ASSERT_EQ(d["pages"].size(), 1u);
    EXPECT_EQ(d["pages"][0]["class"], "OrrerySettingsListController");
    EXPECT_TRUE(d["modal"].is_null());
    // Json compares numbers exactly, so the channels are written as quotients: 80.0 / 255 is about
    // 0.3137, and a rounded decimal would not be equal.
    Json accent = {{"r", 1.0}, {"g", 80.0 / 255}, {"b", 70.0 / 255}, {"a", 1.0}};
    EXPECT_EQ(d["keyWindowTint"], accent);
    EXPECT_EQ(d["navigationBar"]["tint"], accent);
    EXPECT_EQ(d["navigationBar"]["rightItem"]["enabled"], true);
    // Only the number of dumped entries is checked for each header view, so its values may change
    // without breaking this test.
    for (const char* name : {"label", "label2", "imageView"}) EXPECT_EQ(d["header"][name].size(), 4u) << name;
}

// Shows that boot decides by modification time. The installed library is given a recognisable
// change, first with the build's own time, then with an older one; the change must survive the
// first boot and vanish in the second.
TEST_F(SettingsScenarioTest, AnUnchangedBuildIsNotCopiedAgainAndANewerOneIs) {
    runOk("boot\n");
    fs::path built = fs::path(SETTINGS_BUNDLE) / "OrrerySettings.so";
    fs::path installed = root_ / "Library/PreferenceBundles/OrrerySettings.bundle/OrrerySettings.so";
    const auto buildTime = fs::last_write_time(built);
    // The install carries the build's time over to the copy. The rest of the test rests on this,
    // so it stops here if the times differ.
    ASSERT_EQ(fs::last_write_time(installed), buildTime);

    std::ofstream(installed, std::ios::app) << "installed";  // marks the installed copy
    // Appending has just moved the time forward, so it is put back to make the marked copy look
    // like the unchanged build.
    fs::last_write_time(installed, buildTime);
    runOk("boot\nopen\n");
    // The 9 is the length of "installed". A fresh copy would have exactly the size of the build.
    EXPECT_EQ(fs::file_size(installed), fs::file_size(built) + 9) << "an unchanged build was copied again";

    fs::last_write_time(installed, buildTime - std::chrono::hours(1));  // the build is newer
    runOk("boot\nopen\n");
    // The marker is gone and the time again equals the build's, so a further boot would have no
    // reason to copy.
    EXPECT_EQ(readFile(installed), readFile(built));
    EXPECT_EQ(fs::last_write_time(installed), buildTime);
}

// Links planted in the device point out of it: boot installs and loads the
// bundle beneath the root whatever they name, and writes nothing outside.
TEST_F(SettingsScenarioTest, BootKeepsTheBundleInsideTheDeviceWhateverLinksItHolds) {
    // Lies beside root_ and not beneath it, so clearing the device between cases leaves it in
    // place and damage done by one case would still show in the next.
    const fs::path outside = base_ / "outside";
    fs::create_directories(outside);
    std::ofstream(outside / "precious") << "keep me";
    struct Case {
        const char* name;
        std::function<void()> plant;
        const char* says;  // nullptr: the boot succeeds
    };
    const fs::path bundles = root_ / "Library/PreferenceBundles";
    // In the first case the bundle folder itself cannot be made, so boot fails. In the second the
    // link sits on the .installing name used while a file is copied; boot must get past it without
    // writing through it to the precious file.
    const Case cases[] = {
        // The link names a folder the device does not have.
        {"the bundles folder a link out", [&] {
             fs::create_directories(root_ / "Library");
             fs::create_directory_symlink(outside, bundles);
         }, "settings-sim: line 1: cannot make the bundle folder /Library/PreferenceBundles/OrrerySettings.bundle"},
        {"a partial copy's name a link out", [&] {
             fs::create_directories(bundles / "OrrerySettings.bundle");
             fs::create_symlink(outside / "precious", bundles / "OrrerySettings.bundle/Heart.png.installing");
         }, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // remove_all deletes a symbolic link itself and does not follow it, so the planted link
        // goes and the outside folder stays.
        fs::remove_all(root_);
        c.plant();
        SimRun r = run("boot\nopen\ndump\n");
        // A boot that fails exits with 1, whereas a bad script line exits with 2.
        EXPECT_EQ(r.exitCode, c.says ? 1 : 0) << r.errors;
        if (c.says) {
            EXPECT_NE(r.errors.find(c.says), std::string::npos) << r.errors;
        }
        // The listing catches files newly written through a link; reading the precious file
        // afterwards catches one overwritten in place, which the listing would miss.
        std::vector<fs::path> outsideNow;
        for (const auto& entry : fs::directory_iterator(outside)) outsideNow.push_back(entry.path().filename());
        EXPECT_EQ(outsideNow, std::vector<fs::path>{"precious"});
        EXPECT_EQ(readFile(outside / "precious"), "keep me");
    }
}

// Two Settings applications booting a new device at once both install the
// bundle and load it.
TEST_F(SettingsScenarioTest, TwoApplicationsBootingANewDeviceAtOnceBothSucceed) {
    std::ofstream(base_ / "script.txt") << "boot\nopen\n";
    // A race shows up only in some runs, so the attempt is repeated twelve times, each on a root
    // removed beforehand so that the processes again have to install everything.
    for (int round = 0; round < 12; ++round) {
        fs::remove_all(root_);
        std::string command;
        // Three processes start together, each in a background subshell. A plain wait returns 0
        // whatever the jobs returned, so each subshell writes its simulator's exit code to a
        // status file of its own, with the error output beside it.
        for (int k = 0; k < 3; ++k) {
            const std::string out = (base_ / ("status-" + std::to_string(k))).string();
            command += "(" + std::string(SETTINGS_SIM) + " --root " + root_.string() + " --headless --script " +
                       (base_ / "script.txt").string() + " >/dev/null 2>" + out + ".err; echo $? >" + out + ") & ";
        }
        // The added wait holds the shell until the background jobs have ended; without it the
        // status files could be read before they are written.
        ASSERT_EQ(std::system((command + "wait").c_str()), 0);
        for (int k = 0; k < 3; ++k) {
            const std::string out = (base_ / ("status-" + std::to_string(k))).string();
            // echo ends the code with a line break, hence "0\n". An empty or missing file fails
            // too, as it reads as an empty string.
            EXPECT_EQ(readFile(out), "0\n") << "round " << round << ": " << readFile(out + ".err");
        }
    }
}

TEST_F(SettingsScenarioTest, ABootWithoutAUsableBundleFailsAndSaysWhy) {
    // A bundle folder that exists but holds only a resource and no library, so it passes the
    // search for a bundle and fails at loading.
    fs::create_directories(base_ / "resources-only");
    std::ofstream(base_ / "resources-only/Heart.png") << "not really";
    struct Case {
        fs::path bundle;
        const char* says;
    };
    const Case cases[] = {
        {base_ / "missing", "no settings bundle at "},
        {base_ / "resources-only", "cannot load the settings bundle "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.bundle);
        SimRun r = run("boot\nopen\n", "", "--bundle " + c.bundle.string());
        EXPECT_EQ(r.exitCode, 1);
        EXPECT_NE(r.errors.find(std::string("settings-sim: line 1: ") + c.says), std::string::npos) << r.errors;
    }
}

TEST_F(SettingsScenarioTest, TheMarkerPicksTheRowTableWhenThePageIsCreated) {
    // The second dump follows create-marker on a page that is already open, the third follows a
    // new open. For the last dump the marker is removed and the page left with back, so that open
    // has to build a page again.
    SimRun r = runOk("boot\nopen\ndump\ncreate-marker\ndump\nopen\ndump\nremove-marker\nback\nopen\ndump\n");
    ASSERT_EQ(r.dumps.size(), 4u);
    const std::vector<std::string> respringOnly = {"Respring", "Request New Feature",
                                                   "Acknowledgements & Special Thanks", "Tutorial",
                                                   "Reset To Defaults"};
    // The empty string stands for a row without a title, which rowTitles keeps, so it must stay in
    // its place in the list.
    const std::vector<std::string> full = {"Enabled Applications", "Carousel Settings", "",
                                           "Respring", "Request New Feature", "Acknowledgements & Special Thanks",
                                           "Tutorial", "Reset To Defaults"};
    EXPECT_EQ(rowTitles(r.dumps[0]), respringOnly);
    EXPECT_EQ(r.dumps[0]["sections"][1]["footer"], "You need to respring before being able to edit the tweak.");
    EXPECT_EQ(rowTitles(r.dumps[1]), respringOnly) << "the open page keeps its rows";
    EXPECT_FALSE(r.dumps[0]["marker"]);
    EXPECT_TRUE(r.dumps[1]["marker"]);
    EXPECT_EQ(rowTitles(r.dumps[2]), full);
    EXPECT_EQ(r.dumps[2]["sections"][2]["header"], "Import/Export Settings");
    EXPECT_EQ(r.dumps[2]["sections"][2]["footerAlignment"], "center");
    EXPECT_EQ(rowTitles(r.dumps[3]), respringOnly);
}

TEST_F(SettingsScenarioTest, ResetWithYesSetsTheResetKeysKeepsTheOthersAndPostsTheFiveInOrder) {
    // Three keys are written first so that the reset has something to act on: kListValue has to go
    // from 7 back to 3, while someOtherKey has to come through untouched. The first dump is taken
    // while the question is still open, the second after Yes.
    SimRun r = runOk(
        "boot\ncreate-marker\nwrite kListValue -string 7\nwrite decelerationRate -float 0.5\n"
        "write someOtherKey -string kept\nopen\ntap Reset To Defaults\ndump\nalert Yes\ndump\n");
    ASSERT_EQ(r.dumps.size(), 2u);
    const Json& asked = lastAlert(r.dumps[0]);
    EXPECT_EQ(asked["title"], "Reset to Defaults");
    EXPECT_EQ(asked["message"], "Are you sure you want to reset all the settings to their defaults?");
    EXPECT_EQ(asked["buttons"], Json({"No", "Yes"}));
    // Nothing may be posted before the question is answered.
    EXPECT_TRUE(r.dumps[0]["notifications"].empty());
    const Json& after = r.dumps[1];
    EXPECT_EQ(after["notifications"], Json(kResetNotifications));
    EXPECT_EQ(after["settings"]["kListValue"], "3");
    EXPECT_EQ(after["settings"]["decelerationRate"], 0.5);
    EXPECT_EQ(after["settings"]["someOtherKey"], "kept");
}

TEST_F(SettingsScenarioTest, ResetWithNoLeavesTheFileByteIdenticalAndPostsNothing) {
    // The settings are written in a separate run, so the file is at rest when its bytes and time
    // are recorded.
    runOk("boot\nwrite kListValue -string 7\n");
    fs::path settingsFile = device(kSettingsFile);
    std::string before = readFile(settingsFile);
    // A missing file also reads as empty, and two missing files would compare equal below, so this
    // makes sure there is a file to compare.
    ASSERT_FALSE(before.empty());
    auto written = fs::last_write_time(settingsFile);
    SimRun r = runOk("boot\nopen\ntap Reset To Defaults\nalert No\ndump\n");
    ASSERT_EQ(r.dumps.size(), 1u);
    EXPECT_TRUE(r.dumps[0]["notifications"].empty());
    EXPECT_EQ(readFile(settingsFile), before);
    // The bytes alone would not reveal a file rewritten with the same content; the unchanged time
    // does.
    EXPECT_EQ(fs::last_write_time(settingsFile), written);
}

TEST_F(SettingsScenarioTest, EachMailResultHasItsAlertAndTheComposerGoesAway) {
    struct Case {
        const char* answer;
        const char* result;
        const char* message;  // null: no alert
    };
    const Case cases[] = {
        {"send", "sent", "The email has been sent successfully."},
        {"save", "saved", "The email has been saved to the drafts."},
        {"fail", "failed", "The email was not able to be sent."},
        {"cancel", "cancelled", nullptr},
    };
    // The cases share one device, yet each expects at most one alert, because the dumped alerts
    // belong to the running process and not to the device.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.answer);
        // The dumps come a simulated second after the tap and after the answer, so they show the
        // composer once it is up and once it has gone.
        SimRun r = runOk(std::string("boot\nopen\ntap Request New Feature\nadvance 1\ndump\nmail ") + c.answer +
                         "\nadvance 1\ndump\n");
        ASSERT_EQ(r.dumps.size(), 2u);
        const Json& shown = r.dumps[0];
        EXPECT_EQ(shown["modal"], "MFMailComposeViewController");
        EXPECT_EQ(shown["mail"]["subject"], "Orrery Feature Request");
        EXPECT_EQ(shown["mail"]["body"], "Feature Description: ");
        EXPECT_EQ(shown["mail"]["html"], true);
        EXPECT_EQ(shown["mail"]["to"].size(), 1u);
        // With a mail account the composer is used, and the mailto fallback must not run as well.
        EXPECT_TRUE(shown["urls"].empty());
        const Json& after = r.dumps[1];
        EXPECT_TRUE(after["modal"].is_null());
        EXPECT_EQ(after["mail"]["result"], c.result);
        if (c.message) {
            // Must be an ASSERT, because lastAlert needs at least one alert to read.
            ASSERT_EQ(after["alerts"].size(), 1u);
            EXPECT_EQ(lastAlert(after)["title"], "Status");
            EXPECT_EQ(lastAlert(after)["message"], c.message);
            EXPECT_EQ(lastAlert(after)["buttons"], Json({"OK"}));
        } else {
            EXPECT_TRUE(after["alerts"].empty());
        }
    }
}

TEST_F(SettingsScenarioTest, TheComposerAndTheSheetAnswerThroughTheirOwnButtons) {
    // Answers by the button titles instead of the mail and share commands, and must end in the
    // same results: Save gives "saved" and Post gives "posted". The OK in between closes the
    // status alert before the heart is tapped.
    SimRun r = runOk("boot\nopen\ntap Request New Feature\nadvance 1\nbutton Save\nadvance 1\ndump\nalert OK\n"
                     "nav right\nadvance 1\nbutton Post\nadvance 1\ndump\n");
    ASSERT_EQ(r.dumps.size(), 2u);
    EXPECT_EQ(r.dumps[0]["mail"]["result"], "saved");
    EXPECT_EQ(lastAlert(r.dumps[0])["message"], "The email has been saved to the drafts.");
    EXPECT_EQ(r.dumps[1]["share"]["result"], "posted");
    EXPECT_TRUE(r.dumps[1]["modal"].is_null());
}

TEST_F(SettingsScenarioTest, WithoutMailTheEscapedMailtoURLOpensTheMailApplication) {
    // The second half repeats the tap after the mail application is uninstalled. Both dumps come
    // from one process, so the second one also counts what the first half did.
    SimRun r = runOk("boot\ndevice mail no\nopen\ntap Request New Feature\nadvance 1\ndump\n"
                     "uninstall com.apple.mobilemail\ntap Request New Feature\nadvance 1\ndump\n");
    ASSERT_EQ(r.dumps.size(), 2u);
    const Json& first = r.dumps[0];
    ASSERT_EQ(first["urls"].size(), 1u);
    std::string url = first["urls"][0];
    // rfind with position 0 looks only at the start, so this tests for a prefix.
    EXPECT_EQ(url.rfind("mailto:", 0), 0u) << url;
    // Only the blanks are escaped: "Feature Description: " becomes "Feature%20Description:%20",
    // while the colon, the question mark, the equals signs and the ampersand stay as they are.
    const std::string query = "?subject=Orrery%20Feature%20Request&body=Feature%20Description:%20";
    // Keeps the subtraction below from wrapping around: for a URL shorter than the query, substr
    // would get a huge start and throw.
    ASSERT_GE(url.size(), query.size());
    EXPECT_EQ(url.substr(url.size() - query.size()), query) << "blanks escaped, the query's structure kept";
    EXPECT_EQ(url.find(' '), std::string::npos);
    EXPECT_EQ(first["launched"], Json({"com.apple.mobilemail"}));
    EXPECT_TRUE(first["mail"].is_null()) << "no composer without a mail account";
    EXPECT_TRUE(first["modal"].is_null());
    // Without the mail application nothing takes the URL over, and nothing is shown.
    const Json& second = r.dumps[1];
    // The URL is requested again, making two, but the launched list stays at one since no
    // application is left to take it.
    EXPECT_EQ(second["urls"].size(), 2u);
    EXPECT_EQ(second["launched"].size(), 1u);
    EXPECT_TRUE(second["alerts"].empty());
}

TEST_F(SettingsScenarioTest, ShareWithoutAnAccountShowsTheErrorAndTheHeartStaysDisabled) {
    // The first tap raises the error, OK closes it, and the second tap has to do nothing. A heart
    // that was enabled again would leave two alerts in the dump.
    SimRun r = runOk("boot\ndevice twitter no\nopen\nnav right\nalert OK\nnav right\ndump\n");
    ASSERT_EQ(r.dumps.size(), 1u);
    const Json& d = r.dumps[0];
    ASSERT_EQ(d["alerts"].size(), 1u) << "the disabled heart takes no second tap";
    EXPECT_EQ(d["alerts"][0]["title"], "Error");
    EXPECT_EQ(d["alerts"][0]["message"],
              "Could not share message. No Twitter account found. Please add a Twitter account to the Twitter "
              "section and try again.");
    EXPECT_EQ(d["alerts"][0]["buttons"], Json({"OK"}));
    EXPECT_EQ(d["navigationBar"]["rightItem"]["enabled"], false);
    EXPECT_TRUE(d["share"].is_null());
}

TEST_F(SettingsScenarioTest, ADoubleTapOnTheHeartOpensOneSheetWhoseEndEnablesItAgain) {
    for (const char* answer : {"post", "cancel"}) {
        SCOPED_TRACE(answer);
        // The two taps follow each other without any time passing, so the first one has to disable
        // the heart at once and not when the sheet has appeared.
        SimRun r = runOk(std::string("boot\nopen\nnav right\nnav right\nadvance 1\ndump\nshare ") + answer +
                         "\nadvance 1\ndump\n");
        ASSERT_EQ(r.dumps.size(), 2u);
        const Json& open = r.dumps[0];
        EXPECT_EQ(open["modal"], "SLComposeViewController");
        EXPECT_EQ(open["share"]["sheets"], 1);
        EXPECT_FALSE(open["share"]["text"].get<std::string>().empty());
        EXPECT_EQ(open["share"]["link"].get<std::string>().rfind("https://", 0), 0u);
        EXPECT_EQ(open["navigationBar"]["rightItem"]["enabled"], false);
        const Json& done = r.dumps[1];
        EXPECT_TRUE(done["modal"].is_null());
        // The answer is turned into a std::string because comparing two character pointers would
        // compare addresses and not the text.
        EXPECT_EQ(done["share"]["result"], std::string(answer) == "post" ? "posted" : "cancelled");
        EXPECT_EQ(done["navigationBar"]["rightItem"]["enabled"], true);
        EXPECT_TRUE(done["alerts"].empty());
    }
}

TEST_F(SettingsScenarioTest, RespringClosesThePagesAndSaysWhenNoHomeScreenCanHearIt) {
    SimRun r = run("boot\nopen\ntap Respring\ndump\nopen\ndump\n",
                   "DBUS_SESSION_BUS_ADDRESS=unix:path=" + (base_ / "no-bus").string() + " ");
    // A missing bus is reported on the error output but does not fail the run.
    EXPECT_EQ(r.exitCode, 0) << r.errors;
    ASSERT_EQ(r.dumps.size(), 2u);
    EXPECT_EQ(r.dumps[0]["resprings"], 1);
    EXPECT_TRUE(r.dumps[0]["pages"].empty());
    EXPECT_TRUE(r.dumps[0]["navigationBar"].is_null());
    EXPECT_EQ(r.dumps[1]["pages"].size(), 1u) << "the application opens the entry again";
    EXPECT_NE(r.errors.find("no session bus is running, so the respring reaches no home screen"), std::string::npos)
        << r.errors;
}

// On the session bus the page's own post comes back through the bus; the
// line still ends only once the preview on the same page has reacted to it.
TEST_F(SettingsScenarioTest, OnTheBusALineEndsAfterThisProcessHasHeardItsOwnPosts) {
    if (std::system("command -v dbus-run-session >/dev/null") != 0) GTEST_SKIP() << "dbus-run-session is not installed";
    // env -u drops an inherited bus address and dbus-run-session supplies a private bus for this
    // one command, so the test neither hears nor disturbs the user's session. No time is advanced
    // between the switch and the dump, because the wait for the echo is what is being tested.
    SimRun r = run("boot\ncreate-marker\nopen\ntap Carousel Settings\nadvance 1\nswitch Dock Wraps? off\ndump\n",
                   "env -u DBUS_SESSION_BUS_ADDRESS dbus-run-session -- ");
    ASSERT_EQ(r.exitCode, 0) << r.errors;
    ASSERT_EQ(r.dumps.size(), 1u);
    // The name appears once, although the post also returns over the bus.
    EXPECT_EQ(r.dumps[0]["notifications"], Json::array({"OrreryDockChangedNotification"}));
    // The preview may be null, so this stops the test before its wraps entry is read.
    ASSERT_TRUE(r.dumps[0]["preview"].is_object());
    EXPECT_EQ(r.dumps[0]["preview"]["wraps"], false) << "the dump came before the preview heard the switch";
}

TEST_F(SettingsScenarioTest, ExportReportsMissingSettingsThenAsksOnlyWhenTheComparedKeysDiffer) {
    // Four stages lead to five dumps: no settings at all, a first export, a change in a key that
    // is not compared, then changes in compared keys, answered first with No and then with
    // Overwrite. Each alert is answered before the next step, and the dumps fall before and after
    // the answers so that the exchange file can be followed through them.
    SimRun r = runOk(
        "boot\ncreate-marker\nopen\nbutton Export\nalert OK\n"
        "write kListValue -string 3\nbutton Export\nalert OK\ndump\n"
        "write tilt-portrait -float 0.2\nbutton Export\nalert OK\ndump\n"
        "write kListValue -string 7\nwrite iconScale-portrait -float 0.5\nwrite iconScale-landscape -float 0.6\n"
        "button Export\ndump\nalert No\ndump\nbutton Export\nalert Overwrite\nalert OK\ndump\n");
    ASSERT_EQ(r.dumps.size(), 5u);
    // Answered alerts stay in the list, so the last dump holds all six: the error, two successes,
    // the question answered No, the question answered Overwrite, and the final success.
    const Json& alerts = r.dumps[4]["alerts"];
    ASSERT_EQ(alerts.size(), 6u);
    EXPECT_EQ(alerts[0]["title"], "Export Error");
    EXPECT_EQ(alerts[0]["message"], "There were no changed settings found other than the default settings!");
    EXPECT_EQ(alerts[1]["title"], "Export Succeeded");
    EXPECT_EQ(alerts[1]["message"], std::string("The file has been successfully exported to: ") + kExchange);
    // The first export makes the exchange file equal to the whole settings, not just to the keys
    // that are compared.
    EXPECT_EQ(r.dumps[0]["exchange"], r.dumps[0]["settings"]);
    // A key the difference list does not compare is overwritten without a question.
    EXPECT_EQ(alerts[2]["title"], "Export Succeeded");
    EXPECT_EQ(r.dumps[1]["exchange"]["tilt-portrait"], r.dumps[1]["settings"]["tilt-portrait"]);
    EXPECT_EQ(alerts[3]["title"], "Overwrite File?");
    // kListValue went from 3 to 7, which gives the carousel line. The portrait and landscape icon
    // scales were both written but share a single line. The tilt is not mentioned and is already
    // equal in both files by now.
    EXPECT_EQ(alerts[3]["message"],
              "A current settings file has been found at the export location. It has the following differences "
              "with the current settings to be exported:\n\n- The carousel type in both settings is different.\n"
              "- The icon scale in both settings is different.\n\nDo you want to overwrite the old file with the "
              "current settings?");
    EXPECT_EQ(alerts[3]["buttons"], Json({"No", "Overwrite"}));
    // The second dump was taken right after the last successful export, so it serves as the
    // reference for what No has to preserve.
    EXPECT_EQ(r.dumps[3]["exchange"], r.dumps[1]["exchange"]) << "No keeps the old export";
    EXPECT_EQ(alerts[5]["title"], "Export Succeeded");
    EXPECT_EQ(r.dumps[4]["exchange"]["kListValue"], "7");
    EXPECT_EQ(r.dumps[4]["settings"], r.dumps[4]["exchange"]);
}

TEST_F(SettingsScenarioTest, ImportWithoutADictionaryExchangeFileChangesNothing) {
    // A valid property list whose top level is an array, as opposed to the next file, which does
    // not parse at all.
    std::string notADictionary = hostFile("array.ORS", plist("<array><string>a</string></array>"));
    std::string garbage = hostFile("garbage.ORS", "not a property list");
    // Import is tried three times: with no exchange file, with the array and with the garbage. All
    // three must give the same "not found" message, so the user sees no difference between a
    // missing file and an unusable one.
    SimRun r = runOk("boot\ncreate-marker\nwrite kListValue -string 5\nopen\nbutton Import\nalert OK\nput " +
                     std::string(kExchange) + " " + notADictionary + "\nbutton Import\nalert OK\nput " + kExchange +
                     " " + garbage + "\nbutton Import\nalert OK\ndump\n");
    ASSERT_EQ(r.dumps.size(), 1u);
    const Json& d = r.dumps[0];
    ASSERT_EQ(d["alerts"].size(), 3u);
    for (const auto& alert : d["alerts"]) {
        EXPECT_EQ(alert["title"], "Import Error");
        EXPECT_EQ(alert["message"], std::string("Settings file not found at ") + kExchange);
    }
    EXPECT_TRUE(d["notifications"].empty());
    EXPECT_EQ(d["settings"]["kListValue"], "5");
    // The garbage was put last, so that is what the file must still contain.
    EXPECT_EQ(readFile(device(kExchange)), "not a property list") << "import never changes the exchange file";
}

TEST_F(SettingsScenarioTest, ImportDropsApplicationsThatAreNotInstalledAndTellsTheDock) {
    struct Case {
        const char* name;
        std::string exchange;
        // Matches the number of identifiers taken out of enabledApps. In the first case
        // com.gone.one and com.gone.two make 2, and com.gone.one being listed among the favorites
        // as well does not raise it.
        int dropped;
        Json enabledApps, favApps;  // null: absent
    };
    // An enabledApps list that loses its last entry stays as an empty array, while a list the file
    // does not have stays absent, and the count is then 0. The null and Json::array() expectations
    // keep these two apart.
    const Case cases[] = {
        {"two missing",
         plist("<dict><key>enabledApps</key><array><string>com.apple.mobilephone</string><string>com.gone.one</string>"
               "<string>com.example.extra</string><string>com.gone.two</string></array><key>favApps</key><array>"
               "<string>com.gone.one</string><string>com.example.extra</string><string>com.apple.weather</string>"
               "</array><key>kListValue</key><string>4</string></dict>"),
         2, Json({"com.apple.mobilephone", "com.example.extra"}), Json({"com.example.extra"})},
        {"all installed",
         plist("<dict><key>enabledApps</key><array><string>com.apple.mobilephone</string></array><key>favApps</key>"
               "<array><string>com.apple.weather</string></array></dict>"),
         0, Json({"com.apple.mobilephone"}), Json({"com.apple.weather"})},
        {"no favorites",
         plist("<dict><key>enabledApps</key><array><string>com.gone.one</string></array></dict>"), 1, Json::array(),
         nullptr},
        {"no enabled applications", plist("<dict><key>kListValue</key><string>2</string></dict>"), 0, nullptr,
         nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case needs a new device, since settings and installed applications would otherwise
        // carry over from the case before.
        fs::remove_all(root_);
        std::string file = hostFile("exchange.ORS", c.exchange);
        // com.example.extra has to be installed before the import or it would be dropped too.
        // someLocalKey exists only on the device, to show that import replaces the settings and
        // does not merge into them.
        SimRun r = runOk("boot\ninstall com.example.extra Extra\ncreate-marker\nwrite someLocalKey -string gone\n"
                         "open\nput " + std::string(kExchange) + " " + file + "\nbutton Import\ndump\n");
        ASSERT_EQ(r.dumps.size(), 1u);
        const Json& d = r.dumps[0];
        EXPECT_EQ(lastAlert(d)["title"], "Import Succeeded");
        EXPECT_EQ(lastAlert(d)["message"], "Changes will take effect immediately.\n There were " +
                                               std::to_string(c.dropped) +
                                               " applications found that haven't been installed on this device so "
                                               "they have been removed from the list.");
        // Import posts the same five names in the same order as a reset, followed by the one for
        // the dock.
        std::vector<std::string> expected = kResetNotifications;
        expected.push_back("OrreryDockChangedNotification");
        EXPECT_EQ(d["notifications"], Json(expected));
        const Json& settings = d["settings"];
        EXPECT_FALSE(settings.contains("someLocalKey")) << "a key absent from the file is absent afterwards";
        // value returns the null default when the key is absent, so one comparison covers both a
        // list and its absence.
        EXPECT_EQ(settings.value("enabledApps", Json()), c.enabledApps);
        EXPECT_EQ(settings.value("favApps", Json()), c.favApps);
        // The filtered lists go to the settings alone; the file keeps even the identifiers that
        // were dropped.
        EXPECT_EQ(readFile(device(kExchange)), c.exchange) << "import never changes the exchange file";
    }
}

TEST_F(SettingsScenarioTest, ABadLineStopsTheRunWithItsNumberAndHelpListsEveryCommand) {
    struct Case {
        const char* script;
        int line;
        const char* says;
    };
    const Case cases[] = {
        {"boot\nfly away\n", 2, "unknown command \"fly\""},
        {"boot\nopen\nswitch Respring maybe\n", 3, "the switch state must be on or off"},
        {"# comment\n\nmail later\n", 3, "usage: mail send|save|cancel|fail"},
        {"open\n", 1, "not running: boot first"},
        {"boot\nopen\ntap No Such Row\n", 3, "no row \"No Such Row\" on the page"},
        {"boot\nopen\ntap 9:0\n", 3, "no row 9:0 on the page"},
        {"boot\nopen\nmail send\n", 3, "no mail composer is showing"},
        {"boot\nopen\nbutton Import\n", 3, "no button \"Import\" is showing"},
        {"boot\ninstall ../evil Evil\n", 2, "ID must be a bundle identifier"},
        {"boot\nput relative/path file\n", 2, "DEVICE_PATH must be absolute"},
        // Every word of a line may reach the dump or a bus name, which must be UTF-8.
        {"boot\npost Orrery\xff\xfeName\ndump\n", 2, "byte 12 (0xFF) is not UTF-8: a scenario line must be UTF-8 text"},
        {"boot\ninstall com.example.app Caf\xe9\ndump\n", 2, "byte 28 (0xE9) is not UTF-8"},
        {"boot\nopen\ntap Carousel \xc0\xafSettings\n", 3, "byte 14 (0xC0) is not UTF-8"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.script);
        SimRun r = run(c.script);
        // Code 2 covers both lines that do not parse and commands the current state refuses, such
        // as open before boot or a tap on a row that is not there.
        EXPECT_EQ(r.exitCode, 2);
        // The line number and the message are searched for separately, so other words may stand
        // between them.
        EXPECT_NE(r.errors.find("settings-sim: line " + std::to_string(c.line) + ": "), std::string::npos) << r.errors;
        EXPECT_NE(r.errors.find(c.says), std::string::npos) << r.errors;
    }
    std::string help = base_ / "help.txt";
    ASSERT_EQ(std::system((std::string(SETTINGS_SIM) + " --help >" + help).c_str()), 0);
    std::string text = readFile(help);
    // Each entry only has to occur somewhere in the help text, so its layout and descriptions can
    // change freely. A new command has to be added here by hand to be covered.
    for (const char* command : {"boot", "open", "tap TITLE", "tap S:R", "back", "switch TITLE|S:R on|off",
                                "button TITLE", "nav right", "alert BUTTON", "mail send|save|cancel|fail",
                                "share post|cancel", "device mail yes|no", "device twitter yes|no", "install ID NAME",
                                "uninstall ID", "put DEVICE_PATH HOST_FILE", "write KEY", "delete KEY",
                                "remove-settings", "remove-marker", "create-marker", "post NAME", "advance SECONDS",
                                "wait-for NAME SECONDS", "snapshot FILE.png", "dump"})
        EXPECT_NE(text.find(command), std::string::npos) << command;
}

TEST_F(SettingsScenarioTest, LinkRowsPushTheirPageAndBackPopsItThenLeavesTheEntry) {
    // The first back pops the pushed page and returns to the root page; the second finds only the
    // root page and leaves the entry, so the last dump has no pages.
    SimRun r = runOk("boot\nopen\ntap Acknowledgements & Special Thanks\nadvance 1\ndump\nback\nadvance 1\ndump\n"
                     "back\ndump\n");
    ASSERT_EQ(r.dumps.size(), 3u);
    const Json& pushed = r.dumps[0];
    ASSERT_EQ(pushed["pages"].size(), 2u);
    EXPECT_EQ(pushed["pages"][1]["class"], "AcknowledgementsController");
    EXPECT_EQ(pushed["navigationBar"]["title"], pushed["pages"][1]["title"]);
    EXPECT_FALSE(pushed["sections"].empty()) << "the acknowledgements are listed";
    EXPECT_FALSE(pushed["keyWindowTint"].is_null()) << "the page theme is applied while the page shows";
    EXPECT_EQ(r.dumps[1]["pages"].size(), 1u);
    EXPECT_EQ(r.dumps[1]["navigationBar"]["title"], "Orrery");
    EXPECT_FALSE(r.dumps[1]["header"].is_null());
    EXPECT_TRUE(r.dumps[2]["pages"].empty());
    EXPECT_TRUE(r.dumps[2]["keyWindowTint"].is_null()) << "leaving the entry clears the page theme";
}

TEST_F(SettingsScenarioTest, SwitchTurnsARowsSwitchByTitleOrPositionScrollingToItAndLeavesOneInItsState) {
    // 1:3 is switched off twice: the first line changes it, the second finds it already off.
    SimRun r = runOk("boot\ncreate-marker\nopen\ntap Carousel Settings\nadvance 1\ndump\n"
                     "switch Remove Action Label on\nswitch 1:3 off\nswitch 1:3 off\nadvance 1\ndump\n");
    ASSERT_EQ(r.dumps.size(), 2u);
    const Json& before = r.dumps[0];
    ASSERT_EQ(before["pages"].back()["class"], "CarouselSettingsController");
    // Finds a row by title and returns a copy. An unknown title gives a null value, whose "value"
    // entry is null as well, so the comparison fails with a message instead of the test crashing.
    auto row = [](const Json& dump, const std::string& title) {
        for (const auto& row : dump["rows"])
            if (row["title"] == title) return row;
        return Json();
    };
    EXPECT_EQ(row(before, "Remove Action Label")["value"], "off");
    EXPECT_EQ(row(before, "Dock Wraps?")["value"], "on");
    // The dumped rows run on across sections, so index 4 is row 3 of section 1 after the single
    // row of section 0: 1 + 3 = 4.
    EXPECT_EQ(before["rows"][4]["title"], "Dock Wraps?") << "1:3 names the row the test turns off";
    const Json& after = r.dumps[1];
    EXPECT_EQ(row(after, "Remove Action Label")["value"], "on");
    EXPECT_EQ(row(after, "Dock Wraps?")["value"], "off");
    EXPECT_EQ(after["settings"]["removeActionLabel"], true);
    EXPECT_EQ(after["settings"]["wraps"], false);
    // Three switch lines ran but only two changed anything, so there are two posts.
    EXPECT_EQ(after["notifications"].size(), 2u) << "a switch already off is not touched again: "
                                                 << after["notifications"].dump();
}

}  // namespace
