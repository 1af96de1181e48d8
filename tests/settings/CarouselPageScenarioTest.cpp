// The carousel page, its preview and the colour page as users meet them in
// settings-sim: scenarios on a temporary device root, checked through the dump.
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <sys/wait.h>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;
using Json = nlohmann::json;

// The dumps hold numbers as JSON doubles, so a value that began as a float must be compared with
// that float widened: 1.2f becomes 1.2000000476837158, which is not equal to the double literal
// 1.2.
constexpr double widened(float v) { return v; }

// Boots the application with the dock's first run over and opens the page.
constexpr const char* kOpenPage = "boot\ncreate-marker\nopen\ntap Carousel Settings\nadvance 1\n";

// Reads in binary so the bytes arrive unchanged. A file that cannot be opened yields an empty
// string, not an error, so a missing output file shows up as no text or no dumps.
std::string readFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// Returns the first match as a pointer into the dump, so the dump must outlive it. Null means that
// the page has no row of that key, which the tests use to check that a row is absent.
const Json* rowWithKey(const Json& dump, const std::string& key) {
    for (const Json& row : dump["rows"])
        if (row["key"] == key) return &row;
    return nullptr;
}

// Keeps the order of the rows on the page, so tests can check which row follows which. A title
// that is not a JSON string throws.
std::vector<std::string> titles(const Json& dump) {
    std::vector<std::string> list;
    for (const Json& row : dump["rows"]) list.push_back(row["title"]);
    return list;
}

// std::count gives a signed result; the cast lets it be compared with size() and unsigned literals
// without mixing signedness.
std::size_t countOf(const std::vector<std::string>& list, const std::string& item) {
    return static_cast<std::size_t>(std::count(list.begin(), list.end(), item));
}

class CarouselPageScenarioTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id separates test programs running at the same time, and the test name
        // separates the tests within one program, so no two scenarios share a device root.
        base_ = fs::temp_directory_path() / ("carousel_page_" + std::to_string(getpid()) + "_" +
                                             ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // A run that ended before TearDown may have left a directory under a reused process id;
        // its stored settings would otherwise leak into this scenario.
        fs::remove_all(base_);
        // A parameterized test's name contains a slash, as in SaysPlainlyWhatWentWrong/0, so the
        // path can have more than one missing level and needs the plural call.
        fs::create_directories(base_);
    }
    void TearDown() override { fs::remove_all(base_); }

    // The exit status and what settings-sim said on its error stream.
    std::pair<int, std::string> runFailing(const std::string& script) {
        // The stream is a temporary, destroyed at the end of this statement, so the script is
        // flushed and closed before the program starts reading it.
        std::ofstream(base_ / "script.txt") << script;
        const std::string command = std::string(SETTINGS_SIM) + " --root " + (base_ / "root").string() +
                                    " --headless --script " + (base_ / "script.txt").string() + " >/dev/null 2>" +
                                    (base_ / "err.txt").string();
        const int status = std::system(command.c_str());
        // The exit status has a meaning only after a normal exit. Anything else becomes -1, which
        // callers still see as a failure because it is not zero.
        return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, readFile(base_ / "err.txt")};
    }

    // The dumps of a scenario that must run through.
    std::vector<Json> run(const std::string& script) {
        std::ofstream(base_ / "script.txt") << script;
        const std::string command = std::string(SETTINGS_SIM) + " --root " + (base_ / "root").string() +
                                    " --headless --script " + (base_ / "script.txt").string() + " >" +
                                    (base_ / "out.txt").string() + " 2>" + (base_ / "err.txt").string();
        const int status = std::system(command.c_str());
        // A fatal ASSERT cannot be used in a function that returns a value, so a failed run is
        // recorded here together with its error stream and the function goes on. The callers'
        // ASSERT on the number of dumps then stops the test before it indexes a missing one.
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << readFile(base_ / "err.txt");
        std::vector<Json> dumps;
        std::istringstream lines(readFile(base_ / "out.txt"));
        // Each output line is one dump. Parsing is told not to throw: a line that is not JSON
        // becomes a discarded value, which still counts towards the number of dumps.
        for (std::string line; std::getline(lines, line);) dumps.push_back(Json::parse(line, nullptr, false));
        return dumps;
    }

    fs::path base_;
};

TEST_F(CarouselPageScenarioTest, EachOrientationKeepsItsValuesAndTheRefreshShowsThem) {
    // The orientation and the portrait tilt are written while the page is open, so the script goes
    // back and opens it again before sliding.
    auto d = run(std::string(kOpenPage) +
                 "write currentEditOrientation -int 1\nwrite tilt-portrait -float 0.25\nback\nadvance 1\n"
                 "tap Carousel Settings\nadvance 1\nslide tilt 0.5 3\ndump\nsegment currentEditOrientation 0\ndump\n");
    ASSERT_EQ(d.size(), 2u);
    const Json& landscape = d[0];
    // The slide ends where a touch lands on the track, so the value is only near 0.5. The portrait
    // value was written directly, and 0.25 is exact in binary, so it can be compared for equality.
    EXPECT_NEAR(landscape["settings"]["tilt-landscape"].get<double>(), 0.5, 0.01);
    EXPECT_EQ(landscape["settings"]["tilt-portrait"], 0.25);
    const auto posted = landscape["notifications"].get<std::vector<std::string>>();
    EXPECT_GE(posted.size(), 4u) << "three intermediate values and the last";
    // A count equal to the whole size proves that no other notification was mixed in; the same
    // pattern is used in the colour and stepper scenarios.
    EXPECT_EQ(countOf(posted, "OrreryDockChangedNotification"), posted.size());
    EXPECT_EQ((*rowWithKey(landscape, "copyBtn"))["title"], "Copy Portrait Values");

    const Json& portrait = d[1];
    // The list of notifications grows over the whole run and a dump does not clear it, so equal
    // lists mean that nothing was posted between the two dumps.
    EXPECT_EQ(portrait["notifications"], landscape["notifications"]) << "the orientation posts nothing";
    EXPECT_EQ((*rowWithKey(portrait, "tilt"))["value"], "0.25");
    // No spacing was stored, so the row shows the default 1.2f, printed with all the digits of its
    // widened double.
    EXPECT_EQ((*rowWithKey(portrait, "iconSpacing"))["value"], "1.2000000476837158");
    EXPECT_EQ((*rowWithKey(portrait, "copyBtn"))["title"], "Copy Landscape Values");
    EXPECT_EQ(portrait["settings"]["currentEditOrientation"], 0);
}

TEST_F(CarouselPageScenarioTest, CopyWithNothingStoredCopiesThePortraitDefaults) {
    // Writing wraps makes the settings exist while leaving out every key that the copy looks for,
    // so the copied values must come from defaults.
    auto d = run(std::string(kOpenPage) + "write wraps -bool true\ntap Copy Landscape Values\ndump\n");
    ASSERT_EQ(d.size(), 1u);
    const Json& s = d[0]["settings"];
    EXPECT_EQ(s["iconSpacing-portrait"], widened(1.2f)) << "not the landscape 1.4";
    EXPECT_EQ(s["tilt-portrait"], widened(0.9f));
    // 1 and 8 are exact as floats, so they need no widening, unlike 1.2f and 0.9f above.
    EXPECT_EQ(s["iconScale-portrait"], 1);
    EXPECT_EQ(s["maxVisIcons-portrait"], 8);
    EXPECT_FALSE(s.contains("dockRadius-portrait"));
}

TEST_F(CarouselPageScenarioTest, TheHighlightAndRadiusRowsComeAndGoOnce) {
    auto d = run(std::string(kOpenPage) +
                 "dump\nswitch Highlight Running Apps? on\ndump\nswitch Highlight Running Apps? off\ndump\n"
                 "switch Count Dependant? off\ndump\nswitch Count Dependant? on\ndump\n");
    ASSERT_EQ(d.size(), 5u);
    EXPECT_EQ(countOf(titles(d[0]), "Highlight Color"), 0u);
    EXPECT_EQ((*rowWithKey(d[0], "countDependant"))["value"], "on") << "a missing key shows on";
    EXPECT_EQ(rowWithKey(d[0], "dockRadius"), nullptr);
    EXPECT_EQ(countOf(titles(d[1]), "Highlight Color"), 1u);
    const auto shown = titles(d[1]);
    const auto at = std::find(shown.begin(), shown.end(), "Highlight Running Apps?");
    ASSERT_NE(at, shown.end());
    EXPECT_EQ(*(at + 1), "Highlight Color");
    EXPECT_EQ(countOf(titles(d[2]), "Highlight Color"), 0u);
    // Together with the missing title, the equal row count shows that switching off removed
    // exactly what switching on had added.
    EXPECT_EQ(d[2]["rows"].size(), d[0]["rows"].size());
    EXPECT_NE(rowWithKey(d[3], "dockRadius"), nullptr);
    EXPECT_EQ(d[3]["rows"].size(), d[0]["rows"].size() + 1);
    EXPECT_EQ(rowWithKey(d[4], "dockRadius"), nullptr);
    const auto posted = d[4]["notifications"].get<std::vector<std::string>>();
    // The last dump carries the whole run in order: two changes of the highlight switch, then two
    // of the count switch. Each change posts exactly once, and the two switches post different
    // names.
    EXPECT_EQ(posted, (std::vector<std::string>{"OrreryAppsChangedNotification", "OrreryAppsChangedNotification",
                                                "OrreryDockChangedNotification", "OrreryDockChangedNotification"}));
}

TEST_F(CarouselPageScenarioTest, BouncesShowsOnWhileThePreviewTreatsTheMissingKeyAsOff) {
    // The script never writes the bouncing key, so both expectations below look at defaults. The
    // row and the preview fall back differently, and a change that unifies them fails here.
    auto d = run(std::string(kOpenPage) + "dump\n");
    ASSERT_EQ(d.size(), 1u);
    EXPECT_EQ((*rowWithKey(d[0], "bouncing"))["value"], "on");
    EXPECT_EQ(d[0]["preview"]["bounces"], false);
}

TEST_F(CarouselPageScenarioTest, ReturnIconListsByNameWithoutCaseNamelessLastAndDefaultStoresEmpty) {
    // The applications must be installed and enabled before the page opens, so the script boots
    // itself and substr(5) drops the five characters of "boot\n" from kOpenPage, which would
    // otherwise boot a second time.
    auto d = run("boot\ninstall com.test.zed zed\ninstall com.test.alpha Alpha\ninstall com.test.plain com.test.plain\n"
                 "write enabledApps -array com.test.plain com.test.zed com.gone.app com.test.alpha com.apple.mobilemail\n" +
                 std::string(kOpenPage).substr(5) +
                 "tap Return Icon\nadvance 1\ndump\nchoose zed\nchoose Default\ndump\n");
    ASSERT_EQ(d.size(), 2u);
    // com.gone.app is enabled but was never installed, so it gets no row. com.test.plain has only
    // its identifier for a name and goes last, and the Default row stays ahead of the sorted
    // names.
    EXPECT_EQ(titles(d[0]), (std::vector<std::string>{"Default", "Alpha", "Mail", "zed", "com.test.plain"}));
    // The script chooses zed first, so Default has to overwrite a stored choice and not merely
    // leave the key untouched.
    EXPECT_EQ(d[1]["settings"]["returnToIcon"], "");
    EXPECT_EQ(d[1]["notifications"], Json::array()) << "the return icon announces nothing";
}

TEST_F(CarouselPageScenarioTest, ChoosingInvertedRotaryStoresTwoShowsItsShortTitleAndTellsTheDock) {
    auto d = run(std::string(kOpenPage) + "tap Carousel Type\nadvance 1\nchoose Inverted Rotary\nback\nadvance 1\ndump\n");
    ASSERT_EQ(d.size(), 1u);
    // The choice is stored as the string "2", while the preview reports its type as the number 2.
    EXPECT_EQ(d[0]["settings"]["kListValue"], "2");
    // The row shows the short title, which differs from the list's "Inverted Rotary"; the reversed
    // spelling is the expected text.
    EXPECT_EQ((*rowWithKey(d[0], "kListValue"))["value"], "yratoR");
    EXPECT_EQ(d[0]["notifications"], Json::array({"OrreryCarouselChangeNotification"}));
    EXPECT_EQ(d[0]["preview"]["type"], 2) << "the preview follows the notification";
}

TEST_F(CarouselPageScenarioTest, WithoutSettingsThePreviewIsAnEmptyCylinderAndFollowsEachNotification) {
    auto d = run(std::string(kOpenPage) + "dump\n"
                 "write enabledApps -array com.apple.mobilemail com.apple.mobilesafari\n"
                 "write kListValue -string 0\npost OrreryCarouselChangeNotification\ndump\n"
                 "write iconScale-portrait -float 1.5\nwrite iconScale-landscape -float 0.5\n"
                 "write currentEditOrientation -int 1\npost OrreryDockChangedNotification\ndump\n"
                 "post OrreryAppsChangedNotification\ndump\n");
    ASSERT_EQ(d.size(), 4u);
    const Json& empty = d[0]["preview"];
    EXPECT_EQ(empty["type"], 3);
    EXPECT_EQ(empty["items"], Json::array());
    EXPECT_EQ(empty["decelerationRate"], widened(0.85f));
    EXPECT_EQ(d[1]["preview"]["type"], 0);
    EXPECT_EQ(d[1]["preview"]["items"], Json::array()) << "the items wait for the applications' notification";
    // Both scales are stored and the edit orientation is landscape, yet the preview takes the
    // portrait 1.5 and not the landscape 0.5.
    EXPECT_EQ(d[2]["preview"]["iconScaleV"], 1.5) << "landscape editing is previewed in portrait";
    const Json& apps = d[3]["preview"];
    EXPECT_EQ(apps["items"], Json::array({"com.apple.mobilemail", "com.apple.mobilesafari"}));
    // Stops here if no item is loaded, since the next line takes the first one.
    ASSERT_FALSE(apps["loaded"].empty());
    const Json& view = apps["loaded"][0]["view"];
    // The first element of the transform is its horizontal scale, so the stored icon scale of 1.5
    // has reached the item's view.
    EXPECT_EQ(view["sublayerTransform"][0], 1.5);
    EXPECT_EQ(view["label"]["text"], "Mail");
    EXPECT_EQ(view["image"], true);
}

TEST_F(CarouselPageScenarioTest, ADragOfThePreviewPlaysTheChosenScrollAnimation) {
    // The applications and the type are stored before the page opens, so the preview has items to
    // scroll without a notification being posted.
    auto d = run(std::string("boot\nwrite enabledApps -array com.apple.mobilemail com.apple.mobilesafari "
                             "com.apple.mobilephone com.apple.MobileSMS com.apple.Music\nwrite kListValue -string 0\n") +
                 std::string(kOpenPage).substr(5) +
                 "tap Dock Scroll Animation\nadvance 1\nchoose Wiggle\nback\nadvance 1\n"
                 "preview drag -150 0 0.2\ndump\n");
    ASSERT_EQ(d.size(), 1u);
    const Json& preview = d[0]["preview"];
    EXPECT_EQ(preview["anim"], 5);
    EXPECT_NE(preview["currentItemIndex"], 0);
    // Any loaded item may carry the animation, so the loops look through all of them and need one
    // match on both the key and the animated property.
    bool wiggles = false;
    for (const Json& item : preview["loaded"])
        for (const Json& animation : item["view"]["animations"])
            wiggles |= animation["key"] == "OrreryAnimation" && animation["keyPath"] == "transform.rotation.z";
    EXPECT_TRUE(wiggles);
    // The choice list was left with back, so two pages remain, the root and the carousel page.
    EXPECT_EQ(d[0]["pages"].size(), 2u) << "the drag opened nothing";
}

TEST_F(CarouselPageScenarioTest, ATapOnAPreviewItemCentresItAndAHoldDoesNothingMore) {
    auto d = run(std::string("boot\nwrite enabledApps -array com.apple.mobilemail com.apple.mobilesafari "
                             "com.apple.mobilephone\nwrite kListValue -string 0\n") +
                 std::string(kOpenPage).substr(5) + "preview tap 1\nadvance 1\ndump\npreview hold\nadvance 1\ndump\n");
    ASSERT_EQ(d.size(), 2u);
    EXPECT_EQ(d[0]["preview"]["currentItemIndex"], 1);
    // The offset counts items, not points: centring the item of index 1 gives 1.0. The script's
    // advance lets the scroll finish before the dump.
    EXPECT_EQ(d[0]["preview"]["scrollOffset"], 1.0);
    EXPECT_EQ(d[1]["preview"]["currentItemIndex"], 1);
    EXPECT_EQ(d[1]["pages"], d[0]["pages"]);
    EXPECT_EQ(d[1]["notifications"], Json::array());
}

TEST_F(CarouselPageScenarioTest, TheColourPageIsPresetAndWritesEveryChangeOfADrag) {
    // The switch and the colour are written before the page opens, so the Highlight Color row is
    // already there to tap. The writes have to come between the marker and open, which is why
    // kOpenPage is not used.
    auto d = run("boot\ncreate-marker\nwrite isGlowBGOn -bool true\nwrite GlowColor -string hsba:0.5:0.25:1:1:0\n"
                 "open\ntap Carousel Settings\nadvance 1\ntap Highlight Color\nadvance 1\ndump\n"
                 "pick 125 60 180 60 0.2\ndump\n");
    ASSERT_EQ(d.size(), 2u);
    const Json& preset = d[0]["picker"];
    ASSERT_TRUE(preset.is_object());
    EXPECT_EQ(preset["brightnessMinimum"], 0);
    const auto colour = preset["color"].get<std::vector<double>>();
    // The stored hsba:0.5:0.25:1 must come back as the picker's first three components in the same
    // order.
    EXPECT_NEAR(colour[0], 0.5, 1e-6);
    EXPECT_NEAR(colour[1], 0.25, 1e-6);
    EXPECT_NEAR(colour[2], 1, 1e-6);
    const auto posted = d[1]["notifications"].get<std::vector<std::string>>();
    ASSERT_FALSE(posted.empty());
    EXPECT_EQ(countOf(posted, "OrreryColorChangeNotification"), posted.size());
    const auto picked = d[1]["picker"]["color"].get<std::vector<double>>();
    char text[128];
    // The expected text is built from the picker's own dumped components, so it needs no
    // tolerance: %f gives six decimals, as in 0.500000, and the stored string must match character
    // for character.
    std::snprintf(text, sizeof text, "rgba:%f:%f:%f:%f:0", picked[0], picked[1], picked[2], picked[3]);
    EXPECT_EQ(d[1]["settings"]["GlowColor"], text);
    EXPECT_TRUE(d[1]["preview"].is_null());
}

TEST_F(CarouselPageScenarioTest, AHeldStepperRepeatsAndEveryStepIsStoredAndAnnounced) {
    auto d = run(std::string(kOpenPage) + "step maxVisIcons plus\ndump\nstep maxVisIcons plus 1.5\ndump\n"
                 "step maxVisIcons minus\ndump\n");
    ASSERT_EQ(d.size(), 3u);
    // The default is 8 and one tap adds 1. The next dump must exceed 10, because a single further
    // step would reach exactly 10.
    EXPECT_EQ(d[0]["settings"]["maxVisIcons-portrait"], 9.0);
    const double held = d[1]["settings"]["maxVisIcons-portrait"].get<double>();
    EXPECT_GT(held, 10.0) << "holding the button repeats the step";
    // The value is stored as a floating-point number, but the row shows it as a whole number
    // without decimals.
    EXPECT_EQ((*rowWithKey(d[1], "maxVisIcons"))["value"], std::to_string(static_cast<int>(held)));
    EXPECT_EQ(d[2]["settings"]["maxVisIcons-portrait"], held - 1);
    const auto posted = d[2]["notifications"].get<std::vector<std::string>>();
    // From the default 8 up to held takes held - 8 steps, and the final minus adds one more. If
    // held is 12, that is 4 + 1 = 5 notifications.
    EXPECT_EQ(posted.size(), static_cast<std::size_t>(held - 8 + 1));
    EXPECT_EQ(countOf(posted, "OrreryDockChangedNotification"), posted.size());
}

// lines is the script text that follows kOpenPage; said is a part of the expected error message,
// so the rest of its wording may change freely.
struct BadCommandCase {
    const char* lines;
    const char* said;
};

class CarouselPageBadCommandTest : public CarouselPageScenarioTest,
                                   public ::testing::WithParamInterface<BadCommandCase> {};

// A command that cannot be carried out stops the run, says why, and changes nothing.
TEST_P(CarouselPageBadCommandTest, SaysPlainlyWhatWentWrong) {
    auto [status, said] = runFailing(std::string(kOpenPage) + GetParam().lines);
    EXPECT_NE(status, 0);
    EXPECT_NE(said.find(GetParam().said), std::string::npos) << said;
    // The carousel page has been opened by then, so this also requires that opening it writes no
    // settings file.
    EXPECT_FALSE(fs::exists(base_ / "root/var/mobile/Library/Preferences/org.orrery.dock.plist"));
}

// Each case runs as its own test on a fresh root. noSuchKey has no row at all, while kListValue
// has a row but no slider, so the two reach different errors. The case starting with back leaves
// the carousel page first, so that no preview is on top.
INSTANTIATE_TEST_SUITE_P(
    Commands, CarouselPageBadCommandTest,
    ::testing::Values(BadCommandCase{"slide tilt 1.5\n", "VALUE must be between the slider's"},
                      BadCommandCase{"slide noSuchKey 0.5\n", "no row of key \"noSuchKey\" on the page"},
                      BadCommandCase{"slide kListValue 1\n", "has no such control"},
                      BadCommandCase{"segment currentEditOrientation 2\n", "INDEX must be from 0 to 1"},
                      BadCommandCase{"step maxVisIcons up\n", "must be plus or minus"},
                      BadCommandCase{"choose Linear\n", "the page on top is no choice list"},
                      BadCommandCase{"pick 10 10\n", "no colour picker is shown"},
                      BadCommandCase{"back\npreview tap 0\n", "no preview is shown"},
                      BadCommandCase{"preview spin\n", "usage: preview tap INDEX"}));

}  // namespace
