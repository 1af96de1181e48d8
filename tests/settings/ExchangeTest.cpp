/*
 * Checks how settings are copied to the exchange file and what is removed from a settings
 * dictionary on import. The comparison and dropping functions are tested on plain dictionaries,
 * without a device. The export tests need the fixture: they prepare the settings file and the
 * exchange file, call Export, and then read or answer the visible alert. Export compares the two
 * files and asks only if a watched entry differs, so what lies on disk before the call decides
 * which alert appears.
 */
#include "SettingsFixture.h"

#include "settings/exchange/Differences.h"
#include "settings/exchange/ExchangeFile.h"
#include "settings/exchange/Export.h"
#include "settings/exchange/Import.h"

using foundation::PlistArray;
using foundation::PlistDict;
using settings::exchange::kExchangeFilePath;

namespace {

const std::string kExchange(kExchangeFilePath);

// Builds a list of text values, since the comparisons and expected dictionaries need property list
// values rather than C strings.
PlistArray ids(std::initializer_list<const char*> list) {
    PlistArray a;
    for (const char* id : list) a.emplace_back(id);
    return a;
}

}  // namespace

// --- The difference list ----------------------------------------------------

TEST(Differences, ListsEachDifferingEntryOnceInTheFixedOrder) {
    const PlistDict current{{"kListValue", "5"}, {"iconScale-portrait", 1.5}, {"iconScale-landscape", 2.0},
                            {"GlowColor", "rgba:1:0:0:1:0"}, {"tilt-portrait", 0.2}, {"scrollSpeed", 3.0}};
    const PlistDict exported{{"kListValue", "3"}, {"iconScale-portrait", 1}, {"GlowColor", "rgba:1:0:0:1:0"}};
    EXPECT_EQ(settings::exchange::settingsFilesDifferencesWithDict(current, exported),
              (std::vector<std::string>{"- The carousel type in both settings is different.",
                                        "- The icon scale in both settings is different."}));
}

// The last line watches the dock-height pair; the radius and tilt pairs are
// never compared, so a file differing only in them is overwritten unasked.
TEST(Differences, TheLastLineWatchesTheDockHeightPairNotTheRadius) {
    using settings::exchange::settingsFilesDifferencesWithDict;
    const PlistDict radiusAndTilt{{"dockRadius-portrait", 250.0}, {"dockRadius-landscape", 400.0},
                                  {"tilt-portrait", 0.2}, {"tilt-landscape", 0.3}};
    EXPECT_TRUE(settingsFilesDifferencesWithDict(radiusAndTilt, {}).empty());
    EXPECT_EQ(settingsFilesDifferencesWithDict({{"dockHeight-landscape", 2.0}}, {{"dockHeight-landscape", 3.0}}),
              std::vector<std::string>{"- The dock height in both settings is different."});
}

// Integers, reals and booleans compare by their numeric value, but a text never equals a number.
// Lists must agree in length and order.
TEST(Differences, ComparesNumbersByValueAndListsElementByElement) {
    using settings::exchange::sameValue;
    EXPECT_TRUE(sameValue(8, 8.0));
    EXPECT_TRUE(sameValue(true, 1));
    EXPECT_FALSE(sameValue("8", 8));
    EXPECT_TRUE(sameValue(ids({"a", "b"}), ids({"a", "b"})));
    EXPECT_FALSE(sameValue(ids({"a", "b"}), ids({"b", "a"})));
    EXPECT_FALSE(sameValue(ids({"a"}), ids({"a", "b"})));
}

// An empty list is not the same as a missing key, so even favApps without entries is reported.
TEST(Differences, AKeyPresentOnOneSideOnlyDiffers) {
    const auto lines = settings::exchange::settingsFilesDifferencesWithDict({{"favApps", ids({})}}, {});
    EXPECT_EQ(lines, std::vector<std::string>{"- The favorited applications in both settings are different."});
    EXPECT_TRUE(settings::exchange::settingsFilesDifferencesWithDict({}, {}).empty());
}

// --- Export -------------------------------------------------------------------

class ExportTest : public SettingsFixture {};

TEST_F(ExportTest, WithoutSettingsFileReportsNoChangedSettingsAndWritesNothing) {
    settings::exchange::Export();
    EXPECT_EQ(visibleAlert().title(), "Export Error");
    EXPECT_EQ(visibleAlert().message(), "There were no changed settings found other than the default settings!");
    EXPECT_EQ(visibleAlert().buttonTitleAtIndex(0), "OK");
    EXPECT_FALSE(foundation::deviceFileExists(kExchange));
}

// After the first round the exchange file equals the settings, so the second finds no difference
// and reports success directly.
TEST_F(ExportTest, ExportingTwiceAsksNothingTheSecondTime) {
    ASSERT_TRUE(contract::replaceSettings({{"kListValue", "3"}, {"someKey", 1}}));
    for (int round = 0; round < 2; ++round) {
        settings::exchange::Export();
        EXPECT_EQ(visibleAlert().title(), "Export Succeeded");
        EXPECT_EQ(visibleAlert().message(),
                  "The file has been successfully exported to: /var/mobile/Library/OrrerySettings.ORS");
        // The alert has to be dismissed, so that the next round looks at its own alert and not at
        // this one.
        answer("OK");
    }
    // The whole dictionary is exported, including someKey, which is in none of the compared pairs.
    EXPECT_EQ(settings::exchange::readExchangeFile(), contract::readSettings());
    EXPECT_NE(readRaw(kExchange).find("<?xml"), std::string::npos);
}

// Export returns while the question is still open; the write happens only when Overwrite is
// answered. No leaves the file's bytes as they were and brings up no further alert.
TEST_F(ExportTest, DifferingExportAsksAndOverwritesOnlyOnOverwrite) {
    ASSERT_TRUE(settings::exchange::writeExchangeFile({{"kListValue", "3"}}));
    ASSERT_TRUE(contract::replaceSettings({{"kListValue", "7"}}));
    const std::string before = readRaw(kExchange);

    settings::exchange::Export();
    ui::AlertView& question = visibleAlert();
    EXPECT_EQ(question.title(), "Overwrite File?");
    EXPECT_EQ(question.message(),
              "A current settings file has been found at the export location. It has the following differences "
              "with the current settings to be exported:\n\n- The carousel type in both settings is different.\n\n"
              "Do you want to overwrite the old file with the current settings?");
    EXPECT_EQ(question.buttonTitleAtIndex(0), "No");
    EXPECT_EQ(question.buttonTitleAtIndex(1), "Overwrite");
    answer("No");
    EXPECT_EQ(readRaw(kExchange), before);
    EXPECT_TRUE(ui::AlertView::visibleAlerts().empty());

    settings::exchange::Export();
    // The answer writes what was read at the tap on "Export", not what is there later.
    ASSERT_TRUE(contract::replaceSettings({{"kListValue", "9"}}));
    answer("Overwrite");
    EXPECT_EQ(visibleAlert().title(), "Export Succeeded");
    // The settings held 7 when Export was called and 9 when the answer came, and 7 is what gets
    // written.
    EXPECT_EQ(settings::exchange::readExchangeFile(), (PlistDict{{"kListValue", "7"}}));
}

// The file parses, but its root is an array, so there is no dictionary to compare with and no
// difference to ask about.
TEST_F(ExportTest, ExchangeFileThatIsNoDictionaryIsOverwrittenWithoutAQuestion) {
    ASSERT_TRUE(contract::replaceSettings({{"kListValue", "7"}}));
    writeRaw(kExchange, "<plist><array/></plist>");
    settings::exchange::Export();
    EXPECT_EQ(visibleAlert().title(), "Export Succeeded");
    EXPECT_EQ(settings::exchange::readExchangeFile(), contract::readSettings());
}

// Settings must exist here, or Export would stop earlier with its message about no changed
// settings. The title is the same in both cases, so the message tells them apart.
TEST_F(ExportTest, FailedWriteReportsTheError) {
    ASSERT_TRUE(contract::replaceSettings({{"kListValue", "7"}}));
    // A folder where the file should be: the rename over it fails.
    std::filesystem::create_directories(*foundation::hostPath(kExchange) / "in-the-way");
    settings::exchange::Export();
    EXPECT_EQ(visibleAlert().title(), "Export Error");
    EXPECT_EQ(visibleAlert().message(), "Please notify the developer of this error");
}

// --- Import: dropping what is not installed -------------------------------------

struct DropCase {
    const char* name;
    PlistDict file;
    // Counts only entries removed from enabledApps. Favorites that go with them are not included.
    std::int64_t dropped;
    PlistDict expected;
};

class DropTest : public testing::TestWithParam<DropCase> {};

TEST_P(DropTest, KeepsInstalledApplicationsInTheirOrder) {
    const std::set<std::string> installed{"app.a", "app.b", "app.c"};
    // A copy, because the function edits the dictionary it is given and the test parameter is
    // const.
    PlistDict settings = GetParam().file;
    EXPECT_EQ(settings::exchange::dropMissingApplications(settings, installed), GetParam().dropped);
    EXPECT_EQ(settings, GetParam().expected);
}

// Favorites are filtered only if an enabled entry was dropped, and then against the enabled list
// that remains. In the second case gone.x and gone.y go, so the count is 2, and app.b loses its
// place as a favorite although it is installed, because it is not enabled. With nothing dropped,
// even the missing gone.x stays a favorite. The number 7 in a list counts as one dropped entry.
INSTANTIATE_TEST_SUITE_P(
    Import, DropTest,
    testing::Values(
        DropCase{"AllInstalledKeepsFavoritesUnfiltered",
                 {{"enabledApps", ids({"app.b", "app.a"})}, {"favApps", ids({"app.c", "gone.x"})}},
                 0,
                 {{"enabledApps", ids({"app.b", "app.a"})}, {"favApps", ids({"app.c", "gone.x"})}}},
        DropCase{"TwoMissingAreDroppedInPlace",
                 {{"enabledApps", ids({"gone.x", "app.c", "gone.y", "app.a"})},
                  {"favApps", ids({"app.a", "app.b", "gone.x"})}},
                 2,
                 {{"enabledApps", ids({"app.c", "app.a"})}, {"favApps", ids({"app.a"})}}},
        DropCase{"NoEnabledAppsDropsNothing", {{"favApps", ids({"gone.x"})}}, 0, {{"favApps", ids({"gone.x"})}}},
        DropCase{"NoFavoritesStaysWithout", {{"enabledApps", ids({"gone.x", "app.a"})}}, 1,
                 {{"enabledApps", ids({"app.a"})}}},
        DropCase{"EnabledAppsThatIsNoListDropsNothing", {{"enabledApps", "app.a"}}, 0, {{"enabledApps", "app.a"}}},
        DropCase{"IdentifiersThatAreNoTextsAreDropped", {{"enabledApps", PlistArray{7, "app.a"}}}, 1,
                 {{"enabledApps", ids({"app.a"})}}}),
    [](const testing::TestParamInfo<DropCase>& info) { return info.param.name; });
