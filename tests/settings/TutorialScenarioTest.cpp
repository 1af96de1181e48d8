// The tutorial as users meet it in settings-sim: swipes, taps and holds as
// scenario lines on a temporary device root, checked through the dump's
// `tutorial` part.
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

// Boots the application after the dock's first run and opens the tutorial, its entrance played.
constexpr const char* kOpenTutorial = "boot\ncreate-marker\nopen\ntap Tutorial\nadvance 2\n";
// A swipe and the time for the page to settle and the entrance to play.
constexpr const char* kNextPanel = "swipe left\nadvance 2\n";

// A file that cannot be opened gives an empty string, not an error, so a run that produced no
// output simply yields no dumps.
std::string readFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// One finished run of the simulator. An exit code of -1 means no normal exit was seen, so it can
// never pass for the 0 of success.
struct SimRun {
    int exitCode = -1;
    std::vector<Json> tutorials;  // the `tutorial` part of each dump
    std::string errors;
};

class TutorialScenarioTest : public ::testing::Test {
protected:
    // The directory name joins the process id and the test name, so tests running side by side in
    // separate processes do not share files. Clearing it first matters because process ids are
    // reused and an aborted run may have left its root behind.
    void SetUp() override {
        base_ = fs::temp_directory_path() / ("tutorial_" + std::to_string(getpid()) + "_" +
                                             ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(base_);
        fs::create_directories(base_);
    }
    void TearDown() override { fs::remove_all(base_); }

    SimRun run(const std::string& script) {
        // The unnamed stream closes at the end of this statement, so the script is completely on
        // disk before the simulator opens it.
        std::ofstream(base_ / "script.txt") << script;
        // The two output streams go to separate files: standard output is read as one JSON dump
        // per line, standard error is kept as the message text.
        const std::string command = std::string(SETTINGS_SIM) + " --root " + (base_ / "root").string() +
                                    " --headless --script " + (base_ / "script.txt").string() + " >" +
                                    (base_ / "out.txt").string() + " 2>" + (base_ / "err.txt").string();
        const int status = std::system(command.c_str());
        SimRun result;
        result.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        result.errors = readFile(base_ / "err.txt");
        std::istringstream lines(readFile(base_ / "out.txt"));
        for (std::string line; std::getline(lines, line);) {
            // Parsing with exceptions off turns a line that is not JSON into a discarded value,
            // which is no object and is skipped. A dump whose tutorial part is null or absent
            // still adds a null entry, so the list keeps one entry for each dump and tests can
            // index it by position.
            Json dump = Json::parse(line, nullptr, false);
            if (dump.is_object()) result.tutorials.push_back(dump["tutorial"]);
        }
        return result;
    }
    // The tutorial parts of a scenario that must run through.
    std::vector<Json> tutorials(const std::string& script) {
        // A failed exit code does not stop the test here, so callers assert the number of dumps
        // before they index the list.
        SimRun r = run(script);
        EXPECT_EQ(r.exitCode, 0) << r.errors;
        return r.tutorials;
    }

    fs::path base_;
};

// Two swipes lead from page 0 to the hold panel. The first dump is taken before any hold and the
// other three half a second after each, so dump i shows the state after i holds.
TEST_F(TutorialScenarioTest, ThreeHoldsOnTheHoldPanelShowFavoritedBadgedThenDefault) {
    const auto t = tutorials(std::string(kOpenTutorial) + kNextPanel + kNextPanel +
                             "dump\npanel hold\nadvance 0.5\ndump\npanel hold\nadvance 0.5\ndump\npanel hold\n"
                             "advance 0.5\ndump\n");
    ASSERT_EQ(t.size(), 4u);
    EXPECT_EQ(t[0]["panel"], "OrreryHoldTutViewController");
    const std::vector<std::pair<std::string, std::string>> expected{
        {"D", "Default"}, {"F", "Favorited"}, {"B", "Badged"}, {"D", "Default"}};
    for (std::size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(t[i]["status"], expected[i].first) << "after hold " << i;
        // Without this check an empty carousel would pass the label loop below without comparing
        // anything.
        ASSERT_FALSE(t[i]["carousel"]["items"].empty());
        for (const Json& label : t[i]["carousel"]["items"]) EXPECT_EQ(label, expected[i].second) << "after hold " << i;
    }
    EXPECT_EQ(t[3]["carousel"]["frame"], t[0]["carousel"]["frame"]) << "the carousel is back in its place";
}

// Dump 0 is the resting first panel, 1 and 2 follow a released swipe by 0.05 and 1.05 seconds, 3
// is the resting second panel and 4 follows a released swipe back. The early dumps matter: an
// entrance wrongly replayed would be over again after a second and leave no trace.
TEST_F(TutorialScenarioTest, AReleasedSwipeLeavesThePanelAndReplaysNothing) {
    const auto t = tutorials(std::string(kOpenTutorial) + "dump\nswipe left cancel\nadvance 0.05\ndump\nadvance 1\ndump\n" +
                             kNextPanel + "dump\nswipe right cancel\nadvance 0.05\ndump\n");
    ASSERT_EQ(t.size(), 5u);
    for (std::size_t i : {1u, 2u}) {
        EXPECT_EQ(t[i]["page"], 0);
        EXPECT_EQ(t[i]["title"], t[0]["title"]) << "the title neither faded nor moved";
        EXPECT_EQ(t[i]["description"], t[0]["description"]);
        EXPECT_EQ(t[i]["exitButton"], t[0]["exitButton"]);
    }
    EXPECT_EQ(t[2]["transitioning"], false);
    EXPECT_EQ(t[4]["page"], 1);
    EXPECT_EQ(t[4]["title"], t[3]["title"]);
    EXPECT_EQ(t[4]["pageIndicator"], 1);
}

// The dumps fall 0.55, 1.05 and 2.05 seconds after the swipe: the first catches the title halfway,
// the second has the title at rest with the description still moving, and the third shows
// everything in place.
TEST_F(TutorialScenarioTest, ACompletedSwipePlaysTheNextPanelsEntrance) {
    const auto t = tutorials(std::string(kOpenTutorial) + "swipe left\nadvance 0.55\ndump\nadvance 0.5\ndump\nadvance 1\ndump\n");
    ASSERT_EQ(t.size(), 3u);
    for (const Json& s : t) EXPECT_EQ(s["page"], 1);
    // The last dump gives the resting position, so the test depends on no fixed coordinate.
    const double restX = t[2]["title"]["frame"][0];
    EXPECT_GT(t[0]["title"]["alpha"].get<double>(), 0.05);
    EXPECT_LT(t[0]["title"]["alpha"].get<double>(), 0.95);
    EXPECT_GT(t[0]["title"]["frame"][0].get<double>(), restX) << "the title comes in from the right";
    EXPECT_LT(t[0]["description"]["alpha"].get<double>(), 0.05);
    EXPECT_EQ(t[1]["title"]["alpha"], 1.0);
    EXPECT_LT(t[1]["description"]["frame"][0].get<double>(), t[2]["description"]["frame"][0].get<double>())
        << "the description comes in from the left";
    EXPECT_EQ(t[2]["description"]["alpha"], 1.0);
}

TEST_F(TutorialScenarioTest, SwipingPastTheLastPanelClosesTheTutorialAndBackOnTheFirstDoesNothing) {
    const auto t = tutorials(std::string(kOpenTutorial) + "swipe right\nadvance 1\ndump\n" + kNextPanel + kNextPanel +
                             "dump\nswipe left\nadvance 0.15\ndump\nadvance 1\ndump\n");
    ASSERT_EQ(t.size(), 4u);
    EXPECT_EQ(t[0]["page"], 0);
    EXPECT_EQ(t[1]["page"], 2);
    EXPECT_EQ(t[1]["pageCount"], 3);
    ASSERT_TRUE(t[2].is_object()) << "the empty page slides in before the tutorial goes";
    EXPECT_EQ(t[2]["transitioning"], true);
    EXPECT_EQ(t[3], nullptr);
}

// The picture is 320 by 200 points: only taps within 100 points of its centre count.
TEST_F(TutorialScenarioTest, OnlyTapsInThePicturesCentreSquareTurnItOver) {
    // The centre is at 160, 100. A tap at 20, 100 lies 140 points to the left and is ignored. One
    // at 255, 5 lies 95 points off both ways and counts, although it is about 134 points from the
    // centre in a straight line: the area is a square, not a circle. The tap without coordinates
    // turns the picture back.
    const auto t = tutorials(std::string(kOpenTutorial) +
                             "tap-view picture 20 100\nadvance 0.5\ndump\n"
                             "tap-view picture 255 5\nadvance 0.5\ndump\n"
                             "tap-view picture\nadvance 0.5\ndump\n"
                             "tap-view exitButton\nadvance 1\ndump\n");
    ASSERT_EQ(t.size(), 4u);
    EXPECT_EQ(t[0]["picture"], "Icon-WB.png");
    EXPECT_EQ(t[1]["picture"], "Credits-WB.png");
    EXPECT_EQ(t[1]["pictureShown"], true);
    EXPECT_EQ(t[2]["picture"], "Icon-WB.png");
    EXPECT_EQ(t[3], nullptr) << "the exit button closes the tutorial";
}

// One item is tapped, yet the label of every listed item must change.
TEST_F(TutorialScenarioTest, ATapOnAnItemOfTheTapPanelRelabelsThemAll) {
    const auto t = tutorials(std::string(kOpenTutorial) + kNextPanel + "dump\npanel tap 0\nadvance 1\ndump\n");
    ASSERT_EQ(t.size(), 2u);
    EXPECT_EQ(t[0]["carousel"]["items"][0], "Item");
    for (const Json& label : t[1]["carousel"]["items"]) EXPECT_EQ(label, "PRESSED!");
}

// Each script is valid up to its last line, so the error can be tied to that one command. The
// welcome panel has neither a carousel nor a status label, and x 400 lies outside its picture,
// which is 320 points wide.
TEST_F(TutorialScenarioTest, CommandsSayWhatIsWrong) {
    const struct {
        std::string script, message;
    } cases[] = {
        {"boot\ncreate-marker\nopen\nswipe left\n", "no tutorial is showing"},
        {std::string(kOpenTutorial) + "panel tap 0\n", "no carousel"},
        {std::string(kOpenTutorial) + "tap-view status\n", "no view \"status\""},
        {std::string(kOpenTutorial) + "tap-view picture 400 10\n", "must lie in the view"},
        {std::string(kOpenTutorial) + "swipe up\n", "swipe left|right [cancel]"},
        {std::string(kOpenTutorial) + kNextPanel + "panel tap 99\n", "no item 99"},
    };
    for (const auto& c : cases) {
        const SimRun r = run(c.script);
        EXPECT_NE(r.exitCode, 0) << c.script;
        EXPECT_NE(r.errors.find(c.message), std::string::npos) << r.errors;
    }
}

}  // namespace
