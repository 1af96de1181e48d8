/*
 * Drives the highlight colour page from the carousel page's row, as a user would reach it. A
 * settings dictionary is stored before the page opens, and the tests then read the picker's frame
 * and colour, the settings file and the notifications gathered in posted_. Since opening the page
 * takes part in all of these, tests that count posts clear posted_ just before the step they
 * measure.
 */
#include "CarouselPageHost.h"

#include "contract/ColorText.h"
#include "tests/contract/RacingWriter.h"
#include "settings/pages/ColorPicker.h"
#include "settings/pages/PageTheme.h"

using foundation::PlistDict;
using foundation::PlistValue;
using settings::host::PSSpecifier;
using settings::pages::PSColorPicker;

class ColorPickerTest : public CarouselPageHost {
protected:
    // Without a stored colour the file still exists and holds isGlowBGOn, so a missing key is
    // tested apart from a missing file. The reference cast throws if the tap did not bring the
    // colour page to the top.
    PSColorPicker& openColorPage(std::optional<std::string> stored) {
        PlistDict settings{{"isGlowBGOn", PlistValue(true)}};
        if (stored) settings.emplace("GlowColor", PlistValue(*stored));
        store(settings);
        openCarouselPage();
        tapRow("Highlight Color");
        return dynamic_cast<PSColorPicker&>(topPage());
    }
    // Looked up on the top page at each call, so after leaving and reopening it gives the new
    // page's picker. A reference kept from before the pop would still mean the old one.
    ui::ColorPickerView& picker() { return *dynamic_cast<PSColorPicker&>(topPage()).colorPicker(); }
    void expectColor(const ui::Color& shown, const ui::Color& expected) {
        EXPECT_NEAR(shown.r, expected.r, 1e-6);
        EXPECT_NEAR(shown.g, expected.g, 1e-6);
        EXPECT_NEAR(shown.b, expected.b, 1e-6);
        EXPECT_NEAR(shown.a, expected.a, 1e-6);
    }
};

TEST_F(ColorPickerTest, ThePickerIsCentredTwentyPointsHighWithBlackAllowedAndTheThemeOn) {
    PSColorPicker& page = openColorPage(std::nullopt);
    EXPECT_EQ(page.keyName(), "GlowColor");
    EXPECT_EQ(page.defaultsName(), contract::SettingsDomain);
    EXPECT_TRUE(page.specifiers().empty());
    const ui::Rect container = page.table()->bounds();
    // Rounded to float before it is widened again. EXPECT_DOUBLE_EQ allows only four units in the
    // last place of a double, far finer than a float holds, so a size kept in double could miss
    // one that passed through float.
    const double width = static_cast<float>(container.width() * 0.6666667f);
    const double height = static_cast<float>(container.height() * 0.5638474f);
    const ui::Rect frame = picker().frame();
    EXPECT_DOUBLE_EQ(frame.width(), width);
    EXPECT_DOUBLE_EQ(frame.height(), height);
    EXPECT_DOUBLE_EQ(frame.midX(), container.midX());
    EXPECT_DOUBLE_EQ(frame.midY(), container.midY() - 20);
    EXPECT_EQ(picker().brightnessMinimum(), 0);
    EXPECT_EQ(ui::Window::keyWindow()->ownTintColor(), settings::pages::kAccentColor);
}

struct PresetCase {
    std::optional<std::string> stored;
    ui::Color shown;
};

class ColorPresetTest : public ColorPickerTest, public testing::WithParamInterface<PresetCase> {};

TEST_P(ColorPresetTest, ThePickerStartsAtTheStoredColourReadAsRGB) {
    openColorPage(GetParam().stored);
    expectColor(picker().color(), GetParam().shown);
}

// The hsba text keeps its parts as red, green and blue: 0.5, 0.25, 1 stays so, where a real
// conversion would give 0.75, 1, 1. A missing, short or unreadable text gives opaque black, while
// a complete text of zeros keeps its alpha of 0.
INSTANTIATE_TEST_SUITE_P(
    Presets, ColorPresetTest,
    testing::Values(PresetCase{"rgba:255.f:80.f:70.f:255.f:1", settings::pages::kAccentColor},
                    PresetCase{"hsba:0.5:0.25:1:1:0", {0.5, 0.25, 1, 1}},
                    PresetCase{std::nullopt, {0, 0, 0, 1}},
                    PresetCase{"rgba:0:0:0:0:0", {0, 0, 0, 0}},
                    PresetCase{"rgba:0.5:0.5", {0, 0, 0, 1}},
                    PresetCase{"blue", {0, 0, 0, 1}}));

TEST_F(ColorPickerTest, NoSettingsFileStartsAtOpaqueBlack) {
    createMarker();
    open();
    // Built by hand because openColorPage always stores a file first. setProperty takes the value
    // first and the key second.
    auto row = PSSpecifier::preferenceSpecifierNamed("Highlight Color", root_, {}, {}, "PSColorPicker",
                                                     settings::host::PSCellType::Link);
    row->setProperty("GlowColor", "key");
    row->setProperty(std::string(contract::SettingsDomain), "defaults");
    auto page = runtime::sendClass("PSColorPicker", "new").as<PSColorPicker>();
    page->setSpecifier(row);
    navigation_->pushViewController(page, false);
    settle();
    expectColor(page->colorPicker()->color(), {0, 0, 0, 1});
    EXPECT_FALSE(stored().has_value()) << "showing writes nothing";
}

// A drag on the map writes each change, then posts once for it; the colour
// read back on a later visit is the one written.
TEST_F(ColorPickerTest, EveryChangeIsWrittenThenAnnouncedAndComesBackOnTheNextVisit) {
    openColorPage("rgba:0.2:0.4:0.6:1:0");
    std::vector<std::string> atPost;
    const auto token = foundation::systemNotificationCenter().addObserver(
        "OrreryColorChangeNotification", [&](const std::string&) {
            // Reads the file while the post is being delivered. If the page posted before writing,
            // the last entry would hold an earlier colour than the picker shows.
            const auto s = contract::readSettings();
            atPost.push_back(s && s->count("GlowColor") ? *s->at("GlowColor").string() : "");
        });
    posted_.clear();
    ui::ColorPickerView& view = picker();
    const ui::Rect map = view.mapRect();
    drag(inWindow(view, {map.midX(), map.midY()}), inWindow(view, {map.midX() + map.width() / 4, map.midY()}), 5);
    // The observer holds atPost by reference, so it must be gone before this test returns.
    foundation::systemNotificationCenter().removeObserver(token);
    // Guards the checks below: with no posts the comparison of names would pass on two empty
    // lists, and atPost.back() would have nothing to return.
    ASSERT_FALSE(posted_.empty());
    EXPECT_EQ(posted_, std::vector<std::string>(posted_.size(), "OrreryColorChangeNotification"));
    ASSERT_EQ(atPost.size(), posted_.size());
    const ui::Color last = view.color();
    EXPECT_EQ(atPost.back(), contract::writeColorText(contract::Color::rgb(last.r, last.g, last.b, last.a)));
    EXPECT_EQ(stored()->size(), 2u) << "the other settings stay";

    navigation_->popViewControllerAnimated(false);
    settle();
    tapRow("Highlight Color");
    expectColor(picker().color(), last);
}

TEST_F(ColorPickerTest, AChangeWithoutASettingsFileWritesOnlyTheColour) {
    PSColorPicker& page = openColorPage(std::nullopt);
    // Removed after the page is open, so a page that wrote back settings remembered from opening
    // would bring isGlowBGOn back and make two keys.
    std::filesystem::remove(*foundation::hostPath(contract::settingsFilePath()));
    posted_.clear();
    page.colorDidChanged();
    ASSERT_TRUE(stored().has_value());
    EXPECT_EQ(stored()->size(), 1u);
    EXPECT_EQ(posted_, std::vector<std::string>{"OrreryColorChangeNotification"});
}

TEST_F(ColorPickerTest, LeavingHandsTheThemeBackAndWritesNothing) {
    openColorPage("rgba:0.2:0.4:0.6:1:0");
    const std::string before = readRaw(contract::settingsFilePath());
    posted_.clear();
    navigation_->popViewControllerAnimated(false);
    settle();
    EXPECT_EQ(readRaw(contract::settingsFilePath()), before);
    EXPECT_TRUE(posted_.empty());
}

// The colour page changes only its key under the writers' lock: keys another
// process writes while the user drags the picker all stay.
TEST_F(ColorPickerTest, ChangesLoseNothingAnotherProcessWritesMeanwhile) {
    PSColorPicker& page = openColorPage("rgba:0.2:0.4:0.6:1:0");
    RacingWriter other(300);
    // Each call must change the settings as they are at that moment. Writing back a dictionary
    // read before the other writer's last key would drop that key.
    for (int k = 0; k < 300; ++k) page.colorDidChanged();
    EXPECT_EQ(other.lostKeys(), 0) << "keys lost of 300";
    EXPECT_NE(storedValue("GlowColor"), nullptr);
}
