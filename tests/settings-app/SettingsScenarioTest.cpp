// The simulated Settings application as users run it: settings-sim on a
// temporary device root, driven by scenarios, checked through its dump.
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <cstdlib>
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
const std::vector<std::string> kResetNotifications = {
    "OrreryCarouselChangeNotification", "OrreryAppsChangedNotification", "OrreryBadgeChangeNotification",
    "OrreryColorChangeNotification", "OrreryLabelChangeNotification"};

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

std::vector<std::string> rowTitles(const Json& dump) {
    std::vector<std::string> titles;
    for (const auto& row : dump["rows"]) titles.push_back(row["title"]);
    return titles;
}

const Json& lastAlert(const Json& dump) { return dump["alerts"].back(); }

struct SimRun {
    int exitCode = -1;
    std::vector<Json> dumps;
    std::string errors;
};

class SettingsScenarioTest : public ::testing::Test {
protected:
    void SetUp() override {
        base_ = fs::temp_directory_path() / ("settings_app_" + std::to_string(getpid()) + "_" +
                                             ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(base_);
        fs::create_directories(base_);
        root_ = base_ / "root";
    }
    void TearDown() override { fs::remove_all(base_); }

    // Runs without a session bus unless the environment has one: these
    // scenarios need none.
    SimRun run(const std::string& script) {
        std::ofstream(base_ / "script.txt") << script;
        std::string command = std::string(SETTINGS_SIM) + " --root " + root_.string() + " --headless --script " +
                              (base_ / "script.txt").string() + " >" + (base_ / "out.txt").string() + " 2>" +
                              (base_ / "err.txt").string();
        int status = std::system(command.c_str());
        SimRun result;
        result.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        result.errors = readFile(base_ / "err.txt");
        std::istringstream lines(readFile(base_ / "out.txt"));
        for (std::string line; std::getline(lines, line);) {
            Json dump = Json::parse(line, nullptr, false);
            EXPECT_FALSE(dump.is_discarded()) << line;
            result.dumps.push_back(std::move(dump));
        }
        return result;
    }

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
    Json accent = {{"r", 1.0}, {"g", 80.0 / 255}, {"b", 70.0 / 255}, {"a", 1.0}};
    EXPECT_EQ(d["keyWindowTint"], accent);
    EXPECT_EQ(d["navigationBar"]["tint"], accent);
    EXPECT_EQ(d["navigationBar"]["rightItem"]["enabled"], true);
    for (const char* name : {"label", "label2", "imageView"}) EXPECT_EQ(d["header"][name].size(), 4u) << name;
}

TEST_F(SettingsScenarioTest, AnUnchangedBuildIsNotCopiedAgainAndANewerOneIs) {
    runOk("boot\n");
    fs::path built = fs::path(SETTINGS_BUNDLE) / "OrrerySettings.so";
    fs::path installed = root_ / "Library/PreferenceBundles/OrrerySettings.bundle/OrrerySettings.so";
    const auto buildTime = fs::last_write_time(built);
    ASSERT_EQ(fs::last_write_time(installed), buildTime);

    std::ofstream(installed, std::ios::app) << "installed";  // marks the installed copy
    fs::last_write_time(installed, buildTime);
    runOk("boot\nopen\n");
    EXPECT_EQ(fs::file_size(installed), fs::file_size(built) + 9) << "an unchanged build was copied again";

    fs::last_write_time(installed, buildTime - std::chrono::hours(1));  // the build is newer
    runOk("boot\nopen\n");
    EXPECT_EQ(readFile(installed), readFile(built));
    EXPECT_EQ(fs::last_write_time(installed), buildTime);
}

TEST_F(SettingsScenarioTest, TheMarkerPicksTheRowTableWhenThePageIsCreated) {
    SimRun r = runOk("boot\nopen\ndump\ncreate-marker\ndump\nopen\ndump\nremove-marker\nback\nopen\ndump\n");
    ASSERT_EQ(r.dumps.size(), 4u);
    const std::vector<std::string> respringOnly = {"Respring", "Request New Feature",
                                                   "Acknowledgements & Special Thanks", "Tutorial",
                                                   "Reset To Defaults"};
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
    SimRun r = runOk(
        "boot\ncreate-marker\nwrite kListValue -string 7\nwrite decelerationRate -float 0.5\n"
        "write someOtherKey -string kept\nopen\ntap Reset To Defaults\ndump\nalert Yes\ndump\n");
    ASSERT_EQ(r.dumps.size(), 2u);
    const Json& asked = lastAlert(r.dumps[0]);
    EXPECT_EQ(asked["title"], "Reset to Defaults");
    EXPECT_EQ(asked["message"], "Are you sure you want to reset all the settings to their defaults?");
    EXPECT_EQ(asked["buttons"], Json({"No", "Yes"}));
    EXPECT_TRUE(r.dumps[0]["notifications"].empty());
    const Json& after = r.dumps[1];
    EXPECT_EQ(after["notifications"], Json(kResetNotifications));
    EXPECT_EQ(after["settings"]["kListValue"], "3");
    EXPECT_EQ(after["settings"]["decelerationRate"], 0.5);
    EXPECT_EQ(after["settings"]["someOtherKey"], "kept");
}

TEST_F(SettingsScenarioTest, ResetWithNoLeavesTheFileByteIdenticalAndPostsNothing) {
    runOk("boot\nwrite kListValue -string 7\n");
    fs::path settingsFile = device(kSettingsFile);
    std::string before = readFile(settingsFile);
    ASSERT_FALSE(before.empty());
    auto written = fs::last_write_time(settingsFile);
    SimRun r = runOk("boot\nopen\ntap Reset To Defaults\nalert No\ndump\n");
    ASSERT_EQ(r.dumps.size(), 1u);
    EXPECT_TRUE(r.dumps[0]["notifications"].empty());
    EXPECT_EQ(readFile(settingsFile), before);
    EXPECT_EQ(fs::last_write_time(settingsFile), written);
}

}  // namespace
