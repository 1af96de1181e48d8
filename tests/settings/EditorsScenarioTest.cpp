// The list editors as users meet them in settings-sim: the table's editing
// controls worked by touches, on a temporary device root, checked through the dump.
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
using Strings = std::vector<std::string>;

constexpr const char* kOpenApplications = "boot\ncreate-marker\nopen\ntap Enabled Applications\nadvance 1\n";
constexpr const char* kOpenHoldActions =
    "boot\ncreate-marker\nopen\ntap Carousel Settings\nadvance 1\ntap Item Hold Actions\nadvance 1\n";

std::string readFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// The const operator[] of the JSON library must not be given a missing key or index, so a test
// first checks how many dumps it got and passes a section that the page has.
Strings texts(const Json& dump, int section) {
    Strings list;
    for (const Json& row : dump["table"]["sections"][section]["rows"]) list.push_back(row["text"]);
    return list;
}

// A missing key gives an empty list, so a comparison fails plainly instead of indexing something
// absent. Entries that are not strings come back as their JSON text, for example the number 2 as
// "2", because get<std::string> would throw on them.
Strings stored(const Json& dump, const char* key) {
    Strings list;
    if (!dump["settings"].contains(key)) return list;
    for (const Json& v : dump["settings"][key]) list.push_back(v.is_string() ? v.get<std::string>() : v.dump());
    return list;
}

// Each test runs the simulator as a separate process through run(). The device root under base_
// outlives a single run but not the test, so a second run in the same test starts from the files
// the first one left.
class EditorsScenarioTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id and the test name keep tests that run side by side out of each other's
        // directory. The directory is emptied first in case an earlier process with the same id
        // ended before its TearDown.
        base_ = fs::temp_directory_path() / ("editors_" + std::to_string(getpid()) + "_" +
                                             ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(base_);
        fs::create_directories(base_);
    }
    void TearDown() override { fs::remove_all(base_); }

    // The dumps of a scenario, which must end with `status`.
    std::vector<Json> run(const std::string& script, int status = 0) {
        // The temporary stream is closed at the end of this statement, so the whole script is on
        // disk before the simulator starts.
        std::ofstream(base_ / "script.txt") << script;
        // Output and errors go to separate files, so that messages do not end up between the JSON
        // lines parsed below.
        const std::string command = std::string(SETTINGS_SIM) + " --root " + (base_ / "root").string() +
                                    " --headless --script " + (base_ / "script.txt").string() + " >" +
                                    (base_ / "out.txt").string() + " 2>" + (base_ / "err.txt").string();
        const int result = std::system(command.c_str());
        // An EXPECT, because the fatal ASSERT forms cannot be used in a function that returns a
        // value. A wrong status therefore still returns the dumps, and callers check their number
        // before indexing them.
        EXPECT_TRUE(WIFEXITED(result) && WEXITSTATUS(result) == status) << readFile(base_ / "err.txt");
        std::vector<Json> dumps;
        std::istringstream lines(readFile(base_ / "out.txt"));
        // One dump per output line. With exceptions turned off, a malformed line becomes a
        // discarded value that still counts towards the size, and the checks on its content fail
        // instead of the parser throwing.
        for (std::string line; std::getline(lines, line);) dumps.push_back(Json::parse(line, nullptr, false));
        return dumps;
    }
    // Holds the messages of the latest run only, since the redirection truncates the file each
    // time.
    std::string errors() { return readFile(base_ / "err.txt"); }

    fs::path base_;
};

// The dumps show the switch off, on and off again. Only the shown name and image follow it: the
// stored list keeps both identifiers in order, and no notification is posted in any of the three
// states.
TEST_F(EditorsScenarioTest, AnExcludedIdentifierIsUnknownUntilTheSwitchShowsItAndTheSwitchNeverDisablesIt) {
    auto d = run("install com.apple.webapp Web Clip\nwrite enabledApps -array com.apple.webapp com.apple.mobilemail\n" +
                 std::string(kOpenApplications) + "dump\nnav right\nadvance 1\ndump\nnav right\nadvance 1\ndump\n");
    ASSERT_EQ(d.size(), 3u);
    EXPECT_EQ(d[0]["table"]["switch"], false);
    EXPECT_EQ(texts(d[0], 0), (Strings{"Unknown", "Mail"}));
    EXPECT_EQ(d[0]["table"]["sections"][0]["rows"][0]["image"], false);
    EXPECT_EQ(d[1]["table"]["switch"], true);
    EXPECT_EQ(texts(d[1], 0), (Strings{"Web Clip", "Mail"}));
    EXPECT_EQ(d[1]["table"]["sections"][0]["rows"][0]["image"], true);
    EXPECT_EQ(texts(d[2], 0), (Strings{"Unknown", "Mail"}));
    for (const Json& dump : d) {
        EXPECT_EQ(stored(dump, "enabledApps"), (Strings{"com.apple.webapp", "com.apple.mobilemail"}));
        EXPECT_TRUE(dump["notifications"].empty());
    }
}

TEST_F(EditorsScenarioTest, AnInsertAppendsAtTheEndWhateverRowItCameFrom) {
    auto d = run("write enabledApps -array com.apple.mobilephone com.apple.mobilemail\n" +
                 std::string(kOpenApplications) + "dump\ninsert-row 1:3\ndump\ninsert-row 1:0\ndump\n");
    ASSERT_EQ(d.size(), 3u);
    // Both names are read from the first dump. Taking row 3 out of the section leaves row 0 in
    // place, so `first` is still right for the second insert.
    const std::string third = texts(d[0], 1)[3], first = texts(d[0], 1)[0];
    EXPECT_EQ(texts(d[1], 0), (Strings{"Phone", "Mail", third}));
    EXPECT_EQ(texts(d[2], 0), (Strings{"Phone", "Mail", third, first}));
    EXPECT_EQ(d[2]["table"]["sections"][0]["header"], "Enabled Applications - 4");
    EXPECT_EQ(stored(d[2], "enabledApps").size(), 4u);
    // One notification for each insert, two in all.
    EXPECT_EQ(d[2]["notifications"], (Json{"OrreryAppsChangedNotification", "OrreryAppsChangedNotification"}));
}

// The first dump follows three refused moves: out of the enabled section, into it, and within the
// disabled one. Moving 0:2 to 0:0 then turns Phone, Mail, Maps into Maps, Phone, Mail, and
// deleting 0:1 removes Phone.
TEST_F(EditorsScenarioTest, ReorderAndDisableByTouchesAndRefusedMovesChangeNeitherListsNorFile) {
    auto d = run("write enabledApps -array com.apple.mobilephone com.apple.mobilemail com.apple.Maps\n" +
                 std::string(kOpenApplications) +
                 "move-row 0:0 1:0\nmove-row 1:2 0:1\nmove-row 1:0 1:3\ndump\n"
                 "move-row 0:2 0:0\ndump\ndelete-row 0:1\ndump\n");
    ASSERT_EQ(d.size(), 3u);
    EXPECT_EQ(stored(d[0], "enabledApps"),
              (Strings{"com.apple.mobilephone", "com.apple.mobilemail", "com.apple.Maps"}));
    EXPECT_TRUE(d[0]["notifications"].empty());
    EXPECT_EQ(texts(d[0], 0), (Strings{"Phone", "Mail", "Maps"}));
    EXPECT_EQ(stored(d[1], "enabledApps"),
              (Strings{"com.apple.Maps", "com.apple.mobilephone", "com.apple.mobilemail"}));
    EXPECT_EQ(stored(d[2], "enabledApps"), (Strings{"com.apple.Maps", "com.apple.mobilemail"}));
    // The accepted reorder and the delete post one each; the three refused moves add none.
    EXPECT_EQ(d[2]["notifications"].size(), 2u);
    // A deleted row is not lost: the application goes back to the disabled section, which grows by
    // one.
    EXPECT_EQ(texts(d[2], 1).size(), texts(d[1], 1).size() + 1);
}

// Sixteen of the stock applications, more than one screen of rows.
const Strings kManyApps = {"com.apple.mobilephone", "com.apple.mobilemail", "com.apple.Maps",
                           "com.apple.camera", "com.apple.mobilecal", "com.apple.mobilenotes",
                           "com.apple.Music", "com.apple.mobileslideshow", "com.apple.weather",
                           "com.apple.calculator", "com.apple.reminders", "com.apple.mobiletimer",
                           "com.apple.MobileSMS", "com.apple.Preferences", "com.apple.mobilesafari",
                           "com.apple.AppStore"};

// Builds the script line that stores the first `count` identifiers, in the order of kManyApps.
// There is no bounds check, so `count` must not exceed its sixteen entries.
std::string enableFirst(std::size_t count) {
    std::string line = "write enabledApps -array";
    for (std::size_t i = 0; i < count; ++i) line += " " + kManyApps[i];
    return line + "\n";
}

// The finger rests near the edge while the table scrolls the row on, however
// near or far beyond what shows its place is, and whichever way.
TEST_F(EditorsScenarioTest, ARowCarriedPastWhatShowsScrollsTheTableOn) {
    struct Case {
        std::size_t enabled;
        const char* before;  // leaves the table scrolled
        const char* move;
        std::size_t from, to;
    } cases[] = {
        {14, "", "move-row 0:13 0:0", 13, 0},                 // far above
        {16, "insert-row 1:1\n", "move-row 0:5 0:0", 5, 0},  // just above the rows that show
        {16, "", "move-row 0:13 0:14", 13, 14},               // just below
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.move);
        auto d = run(enableFirst(c.enabled) + kOpenApplications + c.before + c.move + "\ndump\n");
        ASSERT_EQ(d.size(), 1u) << errors();
        Strings expected(kManyApps.begin(), kManyApps.begin() + std::ptrdiff_t(c.enabled));
        // Which application row 1:1 holds depends on the stock directory, so its identifier is
        // taken from the result. An insert appends, and the move from 5 to 0 ends above it, so it
        // is still the last entry.
        if (*c.before) expected.push_back(stored(d[0], "enabledApps").back());  // the inserted one
        const std::string moved = expected[c.from];
        // Erasing before inserting makes `to` the final index. For 13 to 14, Preferences is taken
        // out, mobilesafari slides to 13, and Preferences goes in at 14, just before AppStore.
        expected.erase(expected.begin() + std::ptrdiff_t(c.from));
        expected.insert(expected.begin() + std::ptrdiff_t(c.to), moved);
        EXPECT_EQ(stored(d[0], "enabledApps"), expected);
        // The root would otherwise carry this case's files into the next run.
        fs::remove_all(base_ / "root");
    }
}

// The page goes from no stored list to {0, 2} and back to {0}. Two moves aimed at the place of the
// resting action are tried in between and change nothing.
TEST_F(EditorsScenarioTest, TheHoldPageFromNothingToZeroTwoAndBackToZero) {
    auto d = run(std::string(kOpenHoldActions) +
                 "dump\nmove-row 1:1 0:1\ndump\nmove-row 1:0 0:0\nmove-row 1:2 0:0\ndump\n"
                 "move-row 0:1 1:2\ndump\n");
    ASSERT_EQ(d.size(), 4u);
    EXPECT_EQ(d[0]["pages"].back()["class"], "OrreryHoldController");
    EXPECT_EQ(texts(d[0], 0), Strings{"Default (OFF)"});
    EXPECT_EQ(texts(d[0], 1), (Strings{"Display Badged Items", "Display Favorites", "Display Badged Items and Default",
                                       "Display Running Apps"}));
    EXPECT_EQ(d[0]["table"]["sections"][0]["rows"][0]["reorderControl"], false);
    // The tag is the code that gets stored: this row has 2, and dragging it up writes {0, 2}.
    EXPECT_EQ(d[0]["table"]["sections"][1]["rows"][1]["tag"], 2);
    EXPECT_EQ(d[0]["table"]["sections"][1]["rows"][1]["image"], true);
    EXPECT_EQ(d[0]["table"]["sections"][1]["rows"][1]["accessory"], "disclosureIndicator");
    // Showing the default row does not store it; the key appears only with the first accepted
    // move.
    EXPECT_FALSE(d[0]["settings"].contains("enabledLongHold"));
    EXPECT_EQ(d[1]["settings"]["enabledLongHold"], (Json{0, 2}));
    EXPECT_EQ(texts(d[1], 0), (Strings{"Default (OFF)", "Display Favorites"}));
    // Refused: nothing before the resting action, and the resting action stays.
    EXPECT_EQ(d[2]["settings"]["enabledLongHold"], (Json{0, 2}));
    EXPECT_EQ(d[2]["notifications"].size(), 1u);
    EXPECT_EQ(d[3]["settings"]["enabledLongHold"], (Json{0}));
    // Dropped at 1:2, yet found at index 1, where it stood at the start: the drop place does not
    // decide the order of this section.
    EXPECT_EQ(texts(d[3], 1)[1], "Display Favorites");
    // The resting action offers nothing to drag.
    run(std::string(kOpenHoldActions) + "move-row 0:0 1:0\n", 2);
    EXPECT_NE(errors().find("line 8: the row 0:0 shows no reorder control"), std::string::npos) << errors();
}

// Camera is a favorite but not enabled, and still gets its name and icon. The lower section offers
// only enabled applications that are not favorites, here Phone. Removing Mail from the favorites
// moves it there and leaves enabledApps alone.
TEST_F(EditorsScenarioTest, AFavoriteThatIsNotEnabledIsFoundThroughTheWholeDirectory) {
    auto d = run("write enabledApps -array com.apple.mobilephone com.apple.mobilemail\n"
                 "write favApps -array com.apple.camera com.apple.mobilemail\n" +
                 std::string(kOpenHoldActions) + "tap Display Favorites\nadvance 1\ndump\nmove-row 0:1 1:0\ndump\n");
    ASSERT_EQ(d.size(), 2u);
    EXPECT_EQ(d[0]["pages"].back()["class"], "OrreryFavoritesController");
    EXPECT_EQ(texts(d[0], 0), (Strings{"Camera", "Mail"}));
    EXPECT_EQ(d[0]["table"]["sections"][0]["rows"][0]["image"], true);
    EXPECT_EQ(d[0]["table"]["sections"][0]["rows"][0]["editingStyle"], "none");
    EXPECT_EQ(texts(d[0], 1), Strings{"Phone"});
    EXPECT_EQ(stored(d[1], "favApps"), Strings{"com.apple.camera"});
    EXPECT_EQ(texts(d[1], 1), (Strings{"Mail", "Phone"}));
    EXPECT_EQ(stored(d[1], "enabledApps"), (Strings{"com.apple.mobilephone", "com.apple.mobilemail"}));
}

TEST_F(EditorsScenarioTest, TheBadgePageSwitchWritesABoolean) {
    auto d = run(std::string(kOpenHoldActions) +
                 "tap Display Badged Items\nadvance 1\ndump\nswitch All Applications Shown on\ndump\n");
    ASSERT_EQ(d.size(), 2u);
    EXPECT_EQ(d[0]["pages"].back()["title"], "Badges Settings");
    // The JSON library does not treat the number 1 as equal to true, so this also checks the
    // stored type.
    EXPECT_EQ(d[1]["settings"]["badgeAllApps"], true);
    EXPECT_EQ(d[1]["notifications"], (Json{"OrreryBadgeChangeNotification"}));
}

TEST_F(EditorsScenarioTest, ControlsARowDoesNotShowAreRefusedPlainly) {
    const struct {
        const char* line;
        const char* message;
    } cases[] = {
        {"delete-row 1:0", "line 7: the row 1:0 shows no delete control"},
        {"insert-row 0:0", "line 7: the row 0:0 shows no insert control"},
        {"move-row 7:0 0:0", "line 7: no row 7:0 on the page"},
        {"move-row 0:0 0:9", "line 7: the table has no place 0:9 for the row"},
        {"move-row 0 0:1", "line 7: a row is written S:R (section and row from 0), not \"0\""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line);
        run("write enabledApps -array com.apple.mobilephone\n" + std::string(kOpenApplications) + c.line + "\n", 2);
        EXPECT_NE(errors().find(c.message), std::string::npos) << errors();
    }
}

}  // namespace
