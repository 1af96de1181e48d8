/*
 * Drives the carousel settings page as a user does and compares three things: the rows shown, the
 * settings file and the notifications posted. Rows that differ by orientation are stored under
 * their key plus "-portrait" or "-landscape", chosen by currentEditOrientation in the file, so
 * most tests set that key before opening the page. posted_ is usually cleared after opening, so
 * that the checks see just the action under test. Later tests feed the page values of the wrong
 * type or out of range, a file changed by another writer and a file that cannot be read.
 */
#include "CarouselPageHost.h"

#include "platform/ui/Stepper.h"
#include "settings/host/ValueBridge.h"
#include "settings/pages/OrreryListController.h"
#include "tests/contract/RacingWriter.h"

using foundation::PlistArray;
using foundation::PlistDict;
using foundation::PlistValue;
using settings::host::PSCellType;

namespace {

// Built-in defaults are single precision: 1.2f as a double is about 1.20000005, so comparing it
// with the double 1.2 would fail.
constexpr double widened(float v) { return v; }

std::vector<std::string> valueTitles(const settings::host::PSSpecifier& row) { return row.titles(); }

}  // namespace

// Also the base of the parameterized write tests below, which need the same host.
class CarouselSettingsTest : public CarouselPageHost {};

TEST_F(CarouselSettingsTest, WithoutSettingsTheSnapshotRowsAreAbsentAndThePreviewFollowsTheSpinner) {
    // Makes the page by its class name through the runtime, outside any navigation, so the run
    // loop's clock is in the test's hands from the start.
    auto page = runtime::sendClass("CarouselSettingsController", "new").as<settings::pages::CarouselSettingsController>();
    ASSERT_NE(page, nullptr);
    const auto& rows = page->specifiers();
    ASSERT_EQ(rows.size(), 37u);  // 39 without "Highlight Color" and the radius slider
    EXPECT_EQ(rows[1]->cellType(), PSCellType::Spinner);
    // The spinner row is already as high as the preview that replaces it, so the rows below do not
    // jump.
    EXPECT_EQ(settings::host::numberProperty(*rows[1], "height"), 96.0);

    // 0.19 and then 0.02 seconds bracket the delay: the spinner must still be there at 0.19 and be
    // gone by 0.21.
    foundation::RunLoop::main().advanceBy(0.19);
    EXPECT_EQ(page->specifiers()[1]->cellType(), PSCellType::Spinner);
    foundation::RunLoop::main().advanceBy(0.02);
    const auto& now = page->specifiers();
    ASSERT_EQ(now.size(), 37u);
    EXPECT_EQ(now[1]->cellType(), PSCellType::StaticText);
    EXPECT_EQ(settings::host::textProperty(*now[1], "cellClass"), "PSCarouselCell");
    EXPECT_EQ(settings::host::numberProperty(*now[1], "height"), 96.0);
    // A second call finds no spinner and changes nothing.
    page->loadPreview();
    EXPECT_EQ(page->specifiers().size(), 37u);

    // Collects the names once, after the second loadPreview call, so the whole order is compared
    // in one check.
    const auto titles = [&] {
        std::vector<std::string> t;
        for (const auto& row : now) t.push_back(row->name());
        return t;
    }();
    // Empty names are rows without a title of their own. The "Dock Radius:" caption stays at index
    // 16 even though its slider is absent. Counting from 0, "Max Visible Icons" is at 24, the row
    // checked next.
    const std::vector<std::string> expected{
        "Preview", "", "Dock Settings", "Carousel Type", "Dock Bounces?", "Dock Scroll Animation", "Dock Wraps?",
        "Return Icon", "Show Back Icons?", "Vertical Landscape?", "Icon Settings", "Remove Icon Labels",
        "Remove Icon Badges", "Highlight Running Apps?", "Differentiated Settings", "", "Dock Radius:",
        "Count Dependant?", "Icon Scale:", "", "Icon Spacing:", "", "Icon Tilt:", "", "Max Visible Icons",
        "Copy Landscape Values", "Reset Defaults", "Advanced Settings", "Deceleration Rate:", "", "Icon Perspective:",
        "", "Scroll Speed:", "", "Hold Action Settings", "Remove Action Label", "Item Hold Actions"};
    EXPECT_EQ(titles, expected);
    EXPECT_EQ(settings::host::numberProperty(*now[24], "default"), 8.0);
}

TEST_F(CarouselSettingsTest, SnapshotRowsArePresentWhenTheFileAsksForThem) {
    // Each key steers one thing checked below. The highlight switch and the countDependant switch
    // each bring in one row, 37 + 2 = 39, and the landscape count becomes the row's default.
    store({{"isGlowBGOn", PlistValue(true)}, {"countDependant", PlistValue(false)},
           {"maxVisIcons-landscape", PlistValue(5)}, {"currentEditOrientation", PlistValue(1)}});
    auto& page = openCarouselPage();
    EXPECT_EQ(page.specifiers().size(), 39u);
    auto highlight = rowWithKey("GlowColor");
    ASSERT_NE(highlight, nullptr);
    EXPECT_EQ(highlight->detailControllerClass(), "PSColorPicker");
    EXPECT_EQ(page.indexOfSpecifier(highlight), page.indexOfSpecifier(rowWithKey("isGlowBGOn")) + 1);
    EXPECT_EQ(page.indexOfSpecifier(rowWithKey("dockRadius")), page.indexOfSpecifier(rowWithKey("countDependant")) + 1);
    EXPECT_EQ(settings::host::numberProperty(*rowWithKey("maxVisIcons"), "default"), 5.0);
    // The button names the orientation to copy from, which is the one not being edited.
    EXPECT_EQ(rowWithKey("copyBtn")->name(), "Copy Portrait Values");
}

TEST_F(CarouselSettingsTest, ChoosingInvertedRotaryStoresTwoAndShowsItsShortTitle) {
    openCarouselPage();
    tapRow("Carousel Type");
    ASSERT_NE(dynamic_cast<settings::pages::OrreryListController*>(&topPage()), nullptr);
    // Clears after the list has opened, so that just the choice is counted.
    posted_.clear();
    tapRow("Inverted Rotary");
    ASSERT_NE(storedValue("kListValue"), nullptr);
    // The type is stored as text, not as a number; an integer 2 would fail here.
    EXPECT_EQ(*storedValue("kListValue"), PlistValue("2"));
    EXPECT_EQ(posted_, std::vector<std::string>{"OrreryCarouselChangeNotification"});
    // cellOf works on the top page, so the list has to be popped before the carousel row can be
    // read.
    navigation_->popViewControllerAnimated(false);
    settle();
    // The row shows a short title that differs from the "Inverted Rotary" of the list.
    EXPECT_EQ(cellOf(rowWithKey("kListValue")).displayedValue(), "yratoR");
}

TEST_F(CarouselSettingsTest, TiltWhileEditingLandscapeIsStoredForLandscapeOnly) {
    store({{"currentEditOrientation", PlistValue(1)}, {"tilt-portrait", PlistValue(0.3)}});
    openCarouselPage();
    posted_.clear();
    slide("tilt", 0.5f);
    // storedValue reads the file again into settings_ and returns a pointer into it. This pointer
    // is good until the next storedValue call, so all its checks come before the one for portrait.
    const PlistValue* landscape = storedValue("tilt-landscape");
    ASSERT_NE(landscape, nullptr);
    ASSERT_NE(landscape->real(), nullptr);
    // The thumb is placed by touch, so the value is near 0.5 rather than exactly on it.
    EXPECT_NEAR(*landscape->real(), 0.5, 0.02);
    // Narrowing to float and widening again changes nothing if the value already was single
    // precision, so equality proves it.
    EXPECT_EQ(*landscape->real(), widened(static_cast<float>(*landscape->real()))) << "a slider gives single precision";
    EXPECT_EQ(*storedValue("tilt-portrait"), PlistValue(0.3));
    // The bare key must not appear beside the one with the orientation suffix.
    EXPECT_EQ(storedValue("tilt"), nullptr);
    ASSERT_FALSE(posted_.empty());
    // One slide may post more than once, so the names are checked and not their number.
    for (const std::string& name : posted_) EXPECT_EQ(name, "OrreryDockChangedNotification");

    // Back to portrait: the stored portrait tilt, no notification, the copy button renamed.
    posted_.clear();
    segment("currentEditOrientation", 0);
    EXPECT_EQ(*storedValue("currentEditOrientation"), PlistValue(0));
    EXPECT_TRUE(posted_.empty());
    EXPECT_EQ(rowWithKey("tilt")->propertyForKey("default").asDouble(), 0.3);
    // The row keeps the double 0.3 while the control holds a float, hence the two kinds of
    // comparison.
    EXPECT_FLOAT_EQ(dynamic_cast<ui::Slider&>(*cellOf(rowWithKey("tilt")).control()).value(), 0.3f);
    EXPECT_EQ(rowWithKey("copyBtn")->name(), "Copy Landscape Values");
    EXPECT_EQ(cellOf(rowWithKey("copyBtn")).textLabel().text(), "Copy Landscape Values");
}

// Portrait has a stored spacing and landscape none. Switching over must show the landscape
// built-in 1.4 instead of keeping 2.0, and switching back must find the stored 2.0 again.
TEST_F(CarouselSettingsTest, OrientationRefreshFallsBackToTheBuiltInDefaultsOfTheNewOrientation) {
    store({{"iconSpacing-portrait", PlistValue(2.0)}});
    openCarouselPage();
    segment("currentEditOrientation", 1);
    EXPECT_EQ(rowWithKey("iconSpacing")->propertyForKey("default").asDouble(), widened(1.4f));
    EXPECT_EQ(rowWithKey("tilt")->propertyForKey("default").asDouble(), widened(0.9f));
    EXPECT_EQ(rowWithKey("maxVisIcons")->propertyForKey("default").asInt(), 8);
    EXPECT_EQ(rowWithKey("copyBtn")->name(), "Copy Portrait Values");
    segment("currentEditOrientation", 0);
    EXPECT_EQ(rowWithKey("iconSpacing")->propertyForKey("default").asDouble(), 2.0);
}

TEST_F(CarouselSettingsTest, CopyWithNothingStoredCopiesThePortraitBuiltInsNotTheLandscapeOnes) {
    // The file exists but has no orientation key in it, so every copied value has to come from the
    // built-in defaults.
    store({{"enabledApps", PlistValue(PlistArray{})}});
    openCarouselPage();
    posted_.clear();
    tapRow("Copy Landscape Values");
    // Portrait is being edited, and its own built-in spacing is 1.2; the landscape one would be
    // 1.4.
    EXPECT_EQ(*storedValue("iconSpacing-portrait"), PlistValue(widened(1.2f)));
    EXPECT_EQ(*storedValue("iconScale-portrait"), PlistValue(1));
    EXPECT_EQ(*storedValue("tilt-portrait"), PlistValue(widened(0.9f)));
    EXPECT_EQ(*storedValue("maxVisIcons-portrait"), PlistValue(8));
    EXPECT_EQ(storedValue("dockRadius-portrait"), nullptr) << "the radius slider is absent";
    EXPECT_EQ(storedValue("iconSpacing-landscape"), nullptr);
    // One notification for each value written: scale, spacing, tilt and count.
    EXPECT_EQ(posted_, std::vector<std::string>(4, "OrreryDockChangedNotification"));
}

TEST_F(CarouselSettingsTest, CopyTakesTheOtherOrientationsStoredValues) {
    // countDependant is off so that the radius slider is on the page; its value is copied along
    // with the others just when the row is there.
    store({{"currentEditOrientation", PlistValue(1)}, {"countDependant", PlistValue(false)},
           {"dockRadius-portrait", PlistValue(450.0)}, {"tilt-portrait", PlistValue(0.25)}});
    openCarouselPage();
    tapRow("Copy Portrait Values");
    EXPECT_EQ(*storedValue("dockRadius-landscape"), PlistValue(450.0));
    EXPECT_EQ(*storedValue("tilt-landscape"), PlistValue(0.25));
    // Portrait has no stored spacing, so the copy falls back to the built-in of the edited
    // orientation, 1.4 for landscape, and not to the portrait 1.2.
    EXPECT_EQ(*storedValue("iconSpacing-landscape"), PlistValue(widened(1.4f)));
}

TEST_F(CarouselSettingsTest, ResetDefaultsResetsTheEditedOrientationOnly) {
    // Both orientations start at the same spacing, 2.5, so a reset that reached portrait would
    // show.
    store({{"currentEditOrientation", PlistValue(1)}, {"iconSpacing-landscape", PlistValue(2.5)},
           {"iconSpacing-portrait", PlistValue(2.5)}, {"maxVisIcons-landscape", PlistValue(12)}});
    openCarouselPage();
    posted_.clear();
    tapRow("Reset Defaults");
    EXPECT_EQ(*storedValue("iconSpacing-landscape"), PlistValue(widened(1.4f)));
    EXPECT_EQ(*storedValue("maxVisIcons-landscape"), PlistValue(8));
    EXPECT_EQ(*storedValue("iconSpacing-portrait"), PlistValue(2.5));
    // Four rows are reset, with one notification each; the radius slider is absent here because
    // countDependant is not stored as off.
    EXPECT_EQ(posted_.size(), 4u);
    // The cell itself must be refreshed, from 12 to the default 8, and not just the file.
    EXPECT_EQ(cellOf(rowWithKey("maxVisIcons")).displayedValue(), "8");
}

TEST_F(CarouselSettingsTest, HighlightColorRowComesAndGoesWithItsSwitchOnce) {
    openCarouselPage();
    posted_.clear();
    flip("isGlowBGOn");
    ASSERT_EQ(rowsWithKey("GlowColor"), 1u);
    // The row's place matters as well as its presence: it comes directly below its switch.
    EXPECT_EQ(topPage().indexOfSpecifier(rowWithKey("GlowColor")), topPage().indexOfSpecifier(rowWithKey("isGlowBGOn")) + 1);
    // A repeated write of the same state inserts nothing more.
    carouselPage().setPrefValue(true, *rowWithKey("isGlowBGOn"));
    EXPECT_EQ(rowsWithKey("GlowColor"), 1u);
    flip("isGlowBGOn");
    EXPECT_EQ(rowsWithKey("GlowColor"), 0u);
    carouselPage().setPrefValue(false, *rowWithKey("isGlowBGOn"));
    EXPECT_EQ(rowWithKey("removeBadges") != nullptr, true) << "no other row is taken away";
    EXPECT_EQ(topPage().specifiers().size(), 37u);
    // Two flips and two repeated writes make four notifications. A repeated write leaves the rows
    // alone but still posts.
    EXPECT_EQ(posted_, std::vector<std::string>(4, "OrreryAppsChangedNotification"));
}

// With no stored value the count decides the radius, so the switch shows on and the slider is
// hidden; the two always move in opposite directions.
TEST_F(CarouselSettingsTest, MissingCountDependantShowsOnAndTurningItOffInsertsTheSliderOnce) {
    openCarouselPage();
    EXPECT_TRUE(switchIsOn("countDependant"));
    EXPECT_EQ(rowsWithKey("dockRadius"), 0u);
    flip("countDependant");
    EXPECT_EQ(rowsWithKey("dockRadius"), 1u);
    EXPECT_EQ(*storedValue("countDependant"), PlistValue(false));
    // The slider was inserted a moment ago by the flip. Dragging it shows that the new row is
    // wired to its key, portrait being the orientation when none is stored.
    slide("dockRadius", 500);
    ASSERT_NE(storedValue("dockRadius-portrait"), nullptr);
    EXPECT_NEAR(*storedValue("dockRadius-portrait")->real(), 500, 10);
    flip("countDependant");
    EXPECT_EQ(rowsWithKey("dockRadius"), 0u);
}

// A missing key does not mean the same for each switch: bouncing shows on, showBackface shows off.
TEST_F(CarouselSettingsTest, BouncesShowsOnWithoutAStoredValue) {
    store({{"wraps", PlistValue(false)}});
    openCarouselPage();
    EXPECT_TRUE(switchIsOn("bouncing"));
    EXPECT_FALSE(switchIsOn("wraps"));
    EXPECT_FALSE(switchIsOn("showBackface"));
    EXPECT_EQ(storedValue("bouncing"), nullptr) << "showing writes nothing";
}

TEST_F(CarouselSettingsTest, ReturnIconListsEnabledInstalledAppsByNameNamelessLast) {
    // Each entry covers one rule. com.a.unlisted is installed but not enabled, com.a.gone in the
    // file is enabled but not installed, and com.a.nameless has its identifier for a name.
    installed_ = {{"com.a.zeta", "zeta"}, {"com.a.alpha", "Alpha"}, {"com.a.nameless", "com.a.nameless"},
                  {"com.a.beta", "beta"}, {"com.a.unlisted", "Unlisted"}};
    store({{"enabledApps", PlistValue(PlistArray{PlistValue("com.a.nameless"), PlistValue("com.a.zeta"),
                                                 PlistValue("com.a.gone"), PlistValue("com.a.beta"),
                                                 PlistValue("com.a.alpha")})}});
    openCarouselPage();
    auto row = rowWithKey("returnToIcon");
    // Sorted as plain text, com.a.nameless would fall between beta and zeta; lacking a name, it
    // goes last.
    EXPECT_EQ(valueTitles(*row), (std::vector<std::string>{"Default", "Alpha", "beta", "zeta", "com.a.nameless"}));
    // Values run parallel to titles, so index 1, "Alpha", must carry the identifier of that
    // application.
    EXPECT_EQ(row->values()[1].string() ? *row->values()[1].string() : "", "com.a.alpha");
    EXPECT_EQ(cellOf(row).displayedValue(), "Default");

    tapRow("Return Icon");
    posted_.clear();
    tapRow("beta");
    EXPECT_EQ(*storedValue("returnToIcon"), PlistValue("com.a.beta"));
    // The list stays open after a choice, so a second one can be tapped straight away. Choosing
    // "Default" stores a value and does not remove the key.
    tapRow("Default");
    EXPECT_EQ(*storedValue("returnToIcon"), PlistValue(""));
    EXPECT_TRUE(posted_.empty());
}

TEST_F(CarouselSettingsTest, ReturnIconHoldsOnlyDefaultWithoutEnabledApps) {
    // Alpha is installed but there is no settings file, so no application counts as enabled.
    installed_ = {{"com.a.alpha", "Alpha"}};
    openCarouselPage();
    EXPECT_EQ(valueTitles(*rowWithKey("returnToIcon")), std::vector<std::string>{"Default"});
}

// The row's key and the key in the file are kept apart because rows that differ by orientation
// store under a suffixed key.
struct WriteCase {
    const char* key;
    runtime::Value value;
    const char* storedKey;
    const char* notification;  // null: none
};

class CarouselWriteTest : public CarouselSettingsTest, public testing::WithParamInterface<WriteCase> {};

// Each write lands in the file before its notification goes out, and only its
// group's notification goes out.
TEST_P(CarouselWriteTest, EveryWritePostsItsGroupAfterTheFileIsWritten) {
    // Landscape is edited, so iconScale and maxVisIcons must land under their "-landscape" keys,
    // while the other rows keep their plain ones.
    store({{"currentEditOrientation", PlistValue(1)}});
    auto& page = openCarouselPage();
    // Holds what an observer read from the file at the moment of the notification. A write that
    // came after its notification would leave an empty or old value here.
    std::vector<std::optional<PlistValue>> seen;
    const auto token = foundation::systemNotificationCenter().addObserver(
        GetParam().notification ? GetParam().notification : "none", [&](const std::string&) {
            const auto settings = contract::readSettings();
            // Without a file the iterator is a mere default; the next line tests settings first
            // and so never compares it.
            auto it = settings ? settings->find(GetParam().storedKey) : PlistDict::const_iterator{};
            seen.push_back(settings && it != settings->end() ? std::optional(it->second) : std::nullopt);
        });
    posted_.clear();
    page.setPrefValue(GetParam().value, *rowWithKey(GetParam().key));
    // The observer refers to the local vector, so it is removed before any check can leave the
    // test early.
    foundation::systemNotificationCenter().removeObserver(token);
    const auto expected = settings::host::plistValue(GetParam().value);
    EXPECT_EQ(*storedValue(GetParam().storedKey), *expected);
    if (!GetParam().notification) {
        EXPECT_TRUE(posted_.empty());
        return;
    }
    EXPECT_EQ(posted_, std::vector<std::string>{GetParam().notification});
    // Exactly one call: the observer listens to the expected name alone, and the write must post
    // it once.
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0], expected);
}

// The rows with a null notification must be stored silently; a post for them fails the test.
INSTANTIATE_TEST_SUITE_P(
    Table, CarouselWriteTest,
    testing::Values(WriteCase{"kListValue", "5", "kListValue", "OrreryCarouselChangeNotification"},
                    WriteCase{"scrollAnimation", "2", "scrollAnimation", "OrreryDockChangedNotification"},
                    WriteCase{"wraps", false, "wraps", "OrreryDockChangedNotification"},
                    WriteCase{"perspective", 0.005, "perspective", "OrreryDockChangedNotification"},
                    WriteCase{"removeActionLabel", true, "removeActionLabel", "OrreryLabelChangeNotification"},
                    WriteCase{"removeLabels", true, "removeLabels", "OrreryAppsChangedNotification"},
                    WriteCase{"removeBadges", true, "removeBadges", "OrreryAppsChangedNotification"},
                    WriteCase{"iconScale", 1.25, "iconScale-landscape", "OrreryDockChangedNotification"},
                    WriteCase{"maxVisIcons", 12.0, "maxVisIcons-landscape", "OrreryDockChangedNotification"},
                    WriteCase{"returnToIcon", "com.a.b", "returnToIcon", nullptr},
                    WriteCase{"vertLandscape", true, "vertLandscape", nullptr},
                    WriteCase{"currentEditOrientation", 0, "currentEditOrientation", nullptr}));

// Starts from a stored integer 6. The stepper writes the double 7.0, yet the row shows "7" without
// decimals.
TEST_F(CarouselSettingsTest, TheStepperStoresADoubleUnderTheEditedOrientation) {
    store({{"maxVisIcons-portrait", PlistValue(6)}});
    openCarouselPage();
    auto& stepper = dynamic_cast<ui::Stepper&>(*cellOf(rowWithKey("maxVisIcons")).control());
    posted_.clear();
    const ui::Rect b = stepper.bounds();
    // Five points in from the right edge is on the plus half of the stepper.
    tapAt(inWindow(stepper, {b.maxX() - 5, b.midY()}));
    EXPECT_EQ(*storedValue("maxVisIcons-portrait"), PlistValue(7.0));
    EXPECT_EQ(posted_, std::vector<std::string>{"OrreryDockChangedNotification"});
    EXPECT_EQ(cellOf(rowWithKey("maxVisIcons")).displayedValue(), "7");
}

TEST_F(CarouselSettingsTest, AWriteWithoutAFileMakesOneWithOnlyThatKey) {
    auto& page = openCarouselPage();
    page.setPrefValue(true, *rowWithKey("removeLabels"));
    ASSERT_TRUE(stored().has_value());
    // The new file holds the written key alone; the defaults that the page shows are not saved
    // along with it.
    EXPECT_EQ(stored()->size(), 1u);
}

TEST_F(CarouselSettingsTest, BuiltInDefaultsGoByPositionAndTheEditOrientation) {
    using settings::pages::setDifferentiatedCellsDefaultValue;
    // The argument is a position among the rows that differ by orientation: 0 radius, 2 spacing, 3
    // count and 4 tilt. Position 5 is past the end and gives nil.
    EXPECT_EQ(setDifferentiatedCellsDefaultValue(0).asDouble(), widened(300.0f));
    EXPECT_EQ(setDifferentiatedCellsDefaultValue(2).asDouble(), widened(1.2f));
    EXPECT_EQ(setDifferentiatedCellsDefaultValue(3).asInt(), 8);
    EXPECT_TRUE(setDifferentiatedCellsDefaultValue(5).isNil());
    // The function takes no orientation but reads it from the file at each call, so storing
    // landscape moves position 2 from 1.2 to 1.4 with no page open.
    store({{"currentEditOrientation", PlistValue(1)}});
    EXPECT_EQ(settings::pages::getOrientation(), 1);
    EXPECT_EQ(setDifferentiatedCellsDefaultValue(2).asDouble(), widened(1.4f));
    EXPECT_EQ(setDifferentiatedCellsDefaultValue(4).asDouble(), widened(0.9f));
    EXPECT_EQ(stored()->size(), 1u) << "it stores nothing";
}

// --- Stored values the switches, sliders and steppers must read as the dock does ---

// Texts under boolean keys are read by the contract's rule: the switch and the
// page's own decisions (the highlight row) agree with the dock.
TEST_F(CarouselSettingsTest, SwitchesReadTextBooleansAsTheDockDoes) {
    struct Case {
        const char* text;
        bool on;
    };
    for (const Case c : {Case{"yes", true}, Case{"1", true}, Case{"true", true}, Case{"T", true}, Case{"YES", true},
                         Case{"no", false}, Case{"0", false}, Case{"", false}}) {
        SCOPED_TRACE(c.text);
        // The same text goes under three keys before the page is opened, so that switches and
        // dependent rows are built from the same file.
        store({{"removeLabels", PlistValue(c.text)}, {"isGlowBGOn", PlistValue(c.text)},
               {"countDependant", PlistValue(c.text)}});
        openCarouselPage();
        EXPECT_EQ(switchIsOn("removeLabels"), c.on);
        EXPECT_EQ(switchIsOn("isGlowBGOn"), c.on);
        EXPECT_EQ(switchIsOn("isGlowBGOn"), rowsWithKey("GlowColor") == 1) << "the switch agrees with its row";
        // The relation is reversed here: countDependant on means no radius slider.
        EXPECT_EQ(switchIsOn("countDependant"), rowsWithKey("dockRadius") == 0);
    }
}

// A list or a dictionary under a scalar key is no value: the row shows what
// a missing key shows, and nothing is written by showing it.
TEST_F(CarouselSettingsTest, WrongTypedValuesShowTheMissingKeyValue) {
    // The list holds a usable number, 0.2. Showing 0.9 for the tilt proves that the page does not
    // dig into a container for a value.
    for (const PlistValue& wrong : {PlistValue(PlistArray{PlistValue(0.2)}), PlistValue(PlistDict{{"a", PlistValue(1)}})}) {
        store({{"tilt-portrait", wrong}, {"bouncing", wrong}, {"maxVisIcons-portrait", wrong},
               {"scrollAnimation", wrong}, {"decelerationRate", wrong}});
        openCarouselPage();
        EXPECT_FLOAT_EQ(dynamic_cast<ui::Slider&>(*cellOf(rowWithKey("tilt")).control()).value(), 0.9f);
        EXPECT_FLOAT_EQ(dynamic_cast<ui::Slider&>(*cellOf(rowWithKey("decelerationRate")).control()).value(), 0.85f);
        EXPECT_TRUE(switchIsOn("bouncing"));
        EXPECT_EQ(cellOf(rowWithKey("maxVisIcons")).displayedValue(), "8");
        EXPECT_EQ(cellOf(rowWithKey("scrollAnimation")).detailTextLabel().text(), "None");
        // The wrong value is still in the file: drawing the row did not replace it with the
        // default.
        EXPECT_EQ(*storedValue("tilt-portrait"), wrong);
    }
}

// The orientation changed by another writer: every refresh of the button row
// renames it, so it names the orientation not being edited.
TEST_F(CarouselSettingsTest, TheCopyButtonFollowsAnOrientationChangedElsewhere) {
    openCarouselPage();
    EXPECT_EQ(cellOf(rowWithKey("copyBtn")).textLabel().text(), "Copy Landscape Values");
    // Writes straight to the file, past the page's own segment control, so the page is not told of
    // the change.
    contract::updateSettings({{"currentEditOrientation", PlistValue(1)}});
    // The reload makes the table ask for its cells again, and that refresh renames the button.
    topPage().table()->reloadData();
    window_->layoutIfNeeded();
    EXPECT_EQ(cellOf(rowWithKey("copyBtn")).textLabel().text(), "Copy Portrait Values");
    // The row itself is renamed too, not just the label of its cell, so later lookups by title
    // find the new name.
    EXPECT_EQ(rowWithKey("copyBtn")->name(), "Copy Portrait Values");
}

// --- Writes beside other writers ----------------------------------------------

// A slide stores its key under the writers' lock: what the home screen writes
// meanwhile (uninstalls, here any key) is kept.
TEST_F(CarouselSettingsTest, WritesLoseNothingAnotherProcessWritesMeanwhile) {
    openCarouselPage();
    // Looks the row up once, before the other writer starts, so the loop does nothing but write.
    const auto tilt = rowWithKey("tilt");
    RacingWriter other(40);
    // k ends at 39, so the last value written is 0.5 + 0.39 = 0.89, the one expected in the file
    // afterwards.
    for (int k = 0; k < 40; ++k) carouselPage().setPrefValue(0.5 + k / 100.0, *tilt);
    EXPECT_EQ(other.lostKeys(), 0) << "keys lost of 40";
    EXPECT_EQ(*storedValue("tilt-portrait"), PlistValue(0.89));
}

// A file no one can read is kept aside under the first start's backup name,
// and the write makes a readable file; later writes add to it.
TEST_F(CarouselSettingsTest, AWriteOverAnUnreadableFileKeepsItAsideAndWritesAReadableOne) {
    // The page opens before the file is damaged, so the damage is met by the writes and not while
    // the rows are built.
    openCarouselPage();
    writeRaw(contract::settingsFilePath(), "<plist><dict><key>half");
    const auto path = *foundation::hostPath(contract::settingsFilePath());
    // Takes away every permission as well, so the file can be neither parsed nor opened in the
    // ordinary way.
    std::filesystem::permissions(path, std::filesystem::perms::none);
    for (const char* key : {"tilt", "iconScale", "iconSpacing"}) carouselPage().setPrefValue(1.0, *rowWithKey(key));
    ASSERT_TRUE(stored().has_value());
    // All three keys are there, so the second and third writes added to the file the first one
    // made.
    EXPECT_EQ(stored()->size(), 3u);
    EXPECT_EQ(std::filesystem::status(path).permissions(), std::filesystem::perms(0644));
    // Exactly one copy is kept, with the original bytes: the later writes find a readable file and
    // set nothing aside.
    EXPECT_EQ(keptUnreadableSettings(), std::vector<std::string>{"<plist><dict><key>half"});
}

// A count the stepper cannot hold is clamped to its range before it becomes
// an integer, and NaN is the missing-key value: the row shows a count it can
// step from, and the first step stores a sound one.
TEST_F(CarouselSettingsTest, TheStepperClampsStoredCountsAndTakesNaNAsMissing) {
    // The stored count, the count first shown, and the count shown after one tap on plus.
    struct Case {
        PlistValue stored;
        const char* shown;
        const char* afterPlus;
    };
    // The range is 2 to 20. 1e308 is clamped to 20, where plus has no effect; -1e308 becomes 2 and
    // steps to 3. NaN compares false with both ends, so clamping alone cannot settle it: it shows
    // the default 8 and steps to 9.
    const Case cases[] = {
        {PlistValue(std::numeric_limits<double>::quiet_NaN()), "8", "9"},
        {PlistValue(1e308), "20", "20"},
        {PlistValue(-1e308), "2", "3"},
        {PlistValue(std::int64_t(9200000000000000000)), "20", "20"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.shown);
        store({{"maxVisIcons-portrait", c.stored}});
        openCarouselPage();
        EXPECT_EQ(cellOf(rowWithKey("maxVisIcons")).displayedValue(), c.shown);
        auto& stepper = dynamic_cast<ui::Stepper&>(*cellOf(rowWithKey("maxVisIcons")).control());
        const ui::Rect b = stepper.bounds();
        tapAt(inWindow(stepper, {b.maxX() - 5, b.midY()}));
        EXPECT_EQ(cellOf(rowWithKey("maxVisIcons")).displayedValue(), c.afterPlus);
    }
    // Looks at the last case of the loop, whose count was shown as 20: clamping for display must
    // not rewrite the file, nor may a tap that changes nothing.
    EXPECT_EQ(*storedValue("maxVisIcons-portrait"), PlistValue(std::int64_t(9200000000000000000)))
        << "a step at the top of the range writes nothing";
    store({{"maxVisIcons-portrait", PlistValue(std::numeric_limits<double>::quiet_NaN())}});
    openCarouselPage();
    auto& stepper = dynamic_cast<ui::Stepper&>(*cellOf(rowWithKey("maxVisIcons")).control());
    tapAt(inWindow(stepper, {stepper.bounds().maxX() - 5, stepper.bounds().midY()}));
    // The loop read the row alone; this reads the file, where the NaN must have given way to 8 + 1
    // = 9, stored as a double.
    EXPECT_EQ(*storedValue("maxVisIcons-portrait"), PlistValue(9.0)) << "a stored NaN can be stepped away";
}
