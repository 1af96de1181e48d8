/*
 * Checks the custom cells, the choice list and the segmented row by building a row description,
 * letting the host make its view, and tapping it in a real window. Values take one of two paths:
 * through the getter and setter a test gives the row, or, for a stepper row without them, straight
 * to the settings file under the row's key. Captured locals stand in for storage on the first
 * path, and contract::readSettings shows the result on the second. Frames and taps depend on
 * layout, so a view is laid out in the window before it is measured or touched.
 */
#include "PageHost.h"

#include "contract/SettingsFile.h"
#include "platform/ui/Switch.h"
#include "settings/host/CellClasses.h"
#include "settings/host/PreferencesFile.h"
#include "settings/pages/PageTheme.h"
#include "settings/pages/StepperCell.h"

using settings::host::PSCellType;
using settings::host::PSSpecifier;

namespace {

const std::string kDomain(contract::SettingsDomain);

// A getter decides which path the row takes: with one, no defaults or key is set and the file is
// left out; without one, the cell finds its value in the settings file. The getter comes first
// here, but preferenceSpecifierNamed takes the setter first.
PSSpecifier::Ptr stepperRow(PSSpecifier::Getter get = {}, PSSpecifier::Setter set = {}) {
    auto row = PSSpecifier::preferenceSpecifierNamed("Max Visible Icons", nullptr, std::move(set), std::move(get), "",
                                                     PSCellType::StaticText);
    row->setProperty("PSStepperCell", "cellClass");
    if (!row->hasGetter()) {
        row->setProperty(kDomain, "defaults");
        row->setProperty("maxVisIcons-portrait", "key");
    }
    return row;
}

}  // namespace

class CustomCellsTest : public PageHost {
protected:
    // The row's cell, 375 x 44 in the window, laid out.
    template <class Cell = settings::host::PSTableCell>
    std::shared_ptr<Cell> show(const PSSpecifier::Ptr& row) {
        // The row's cellClass decides what makeCell builds, so the cast also checks that the name
        // led to the expected class.
        auto cell = std::dynamic_pointer_cast<Cell>(settings::host::makeCell(row));
        EXPECT_NE(cell, nullptr);
        // The frame comes before the layout pass because the cells place their parts from it.
        cell->setFrame({0, 100, 375, 44});
        window_->addSubview(cell);
        window_->layoutIfNeeded();
        return cell;
    }
};

// --- The stepper row --------------------------------------------------------------------

struct StepperColourCase {
    // The two spellings are separate row properties, and a null pointer leaves that property
    // unset. The colour case holds a colour text, the color case a plain name. With neither set,
    // the stepper and label are opaque black.
    const char* colour;
    const char* color;
    ui::Color shown;
};

class StepperColourTest : public CustomCellsTest, public testing::WithParamInterface<StepperColourCase> {};

TEST_P(StepperColourTest, TintAndLabelTakeTheRowsColour) {
    auto row = stepperRow([](PSSpecifier&) { return runtime::Value(5); });
    if (GetParam().colour) row->setProperty(GetParam().colour, "colour");
    if (GetParam().color) row->setProperty(GetParam().color, "color");
    auto cell = show<settings::pages::PSStepperCell>(row);
    EXPECT_EQ(cell->stepper()->tintColor(), GetParam().shown);
    EXPECT_EQ(cell->label()->textColor(), GetParam().shown);
}

INSTANTIATE_TEST_SUITE_P(
    Stepper, StepperColourTest,
    testing::Values(StepperColourCase{"rgba:255.f:80.f:70.f:255.f:1", nullptr, settings::pages::kAccentColor},
                    StepperColourCase{"", "red", {1, 0, 0, 1}},
                    StepperColourCase{nullptr, nullptr, {0, 0, 0, 1}}));

TEST_F(CustomCellsTest, StepperIsPlacedFromTheRowsHeight) {
    auto cell = show<settings::pages::PSStepperCell>(stepperRow([](PSSpecifier&) { return runtime::Value(5); }));
    // B = 44 - 16 = 28.
    EXPECT_EQ(cell->stepper()->frame(), (ui::Rect{375 - 3 * 28 - 16, 8, 84, 28}));
    // The stepper starts at 375 - 84 - 16 = 275 and ends 16 points before the row's edge. The
    // label starts at 375 - 168 - 11 = 196 and is 72 wide, so it ends at 268, 7 points short of
    // the stepper.
    EXPECT_EQ(cell->label()->frame(), (ui::Rect{375 - 6 * 28 - 11, 0, 72, 44}));
    EXPECT_EQ(cell->label()->textAlignment(), ui::TextAlignment::right);
}

TEST_F(CustomCellsTest, ReadOperationWithoutValueShowsTheDefaultAndWritesNothing) {
    // An empty value counts as no value, so the default is shown. Because the row has a getter,
    // the default is not seeded into the file, unlike in the rows without operations below.
    auto row = stepperRow([](PSSpecifier&) { return runtime::Value(); });
    row->setProperty(8, "default");
    auto cell = show<settings::pages::PSStepperCell>(row);
    EXPECT_EQ(cell->label()->text(), "8");
    EXPECT_FALSE(foundation::deviceFileExists(contract::settingsFilePath()));
}

TEST_F(CustomCellsTest, ShownValueIsTruncated) {
    // 8.9 tells cutting from rounding, which would show 9.
    auto cell = show<settings::pages::PSStepperCell>(stepperRow([](PSSpecifier&) { return runtime::Value(8.9); }));
    EXPECT_EQ(cell->label()->text(), "8");
}

TEST_F(CustomCellsTest, WithoutOperationsOrFileTheKeyIsSeededAlone) {
    auto row = stepperRow();
    // The default is a string and is seeded as that string, not turned into a number.
    row->setProperty("8", "default");
    show<settings::pages::PSStepperCell>(row);
    EXPECT_EQ(contract::readSettings(), (foundation::PlistDict{{"maxVisIcons-portrait", "8"}}));

    // The first row's seed has to go, or the second row would find a stored value and seed
    // nothing.
    foundation::removeDeviceFile(contract::settingsFilePath());
    auto bare = stepperRow();
    // With no default the minimum is seeded instead, cut to a whole number: 2.7 is both stored and
    // shown as 2.
    bare->setProperty(2.7, "minimumValue");
    auto cell = show<settings::pages::PSStepperCell>(bare);
    EXPECT_EQ(contract::readSettings(), (foundation::PlistDict{{"maxVisIcons-portrait", 2}}));
    EXPECT_EQ(cell->label()->text(), "2");
}

TEST_F(CustomCellsTest, WithoutOperationsAStoredValueIsShownAndOtherKeysSurvive) {
    ASSERT_TRUE(contract::replaceSettings({{"maxVisIcons-portrait", 12.0}, {"other", "kept"}}));
    auto cell = show<settings::pages::PSStepperCell>(stepperRow());
    EXPECT_EQ(cell->label()->text(), "12");
    // With no setter the step goes into the file itself: 12 becomes 13, the neighbouring key
    // stays, and nothing is posted.
    tapView(cell->stepper()->plusButton());
    EXPECT_EQ(cell->label()->text(), "13");
    EXPECT_EQ(contract::readSettings(), (foundation::PlistDict{{"maxVisIcons-portrait", 13.0}, {"other", "kept"}}));
    EXPECT_TRUE(posted_.empty());
}

// Showing the row writes nothing over a file that does not read; a step keeps
// that file aside before it writes a readable one.
TEST_F(CustomCellsTest, AnUnreadableFileIsKeptAsideBeforeAStepIsWritten) {
    writeRaw(contract::settingsFilePath(), "not a property list");
    auto row = stepperRow();
    row->setProperty(8, "default");
    auto cell = show<settings::pages::PSStepperCell>(row);
    EXPECT_EQ(readRaw(contract::settingsFilePath()), "not a property list");
    // The step starts from the default on show, since the file gives no value: 8 becomes 9.
    tapView(cell->stepper()->plusButton());
    EXPECT_EQ(keptUnreadableSettings(), std::vector<std::string>{"not a property list"});
    EXPECT_EQ(contract::readSettings(), (foundation::PlistDict{{"maxVisIcons-portrait", 9.0}}));
}

TEST_F(CustomCellsTest, PlusAtTheMaximumStaysUnlessTheStepperWraps) {
    // The getter returns what the setter last saved, so the cell sees its own writes, and written
    // tells a step that was refused from one that stored the same number again.
    runtime::Value stored = 20;
    std::vector<double> written;
    auto row = stepperRow([&](PSSpecifier&) { return stored; },
                          [&](const runtime::Value& v, PSSpecifier&) { written.push_back(v.asDouble()); stored = v; });
    row->setProperty(2, "minimumValue");
    row->setProperty(20, "maximumValue");
    auto cell = show<settings::pages::PSStepperCell>(row);
    tapView(cell->stepper()->plusButton());
    // At the maximum the setter is not called at all, not even with the unchanged 20.
    EXPECT_TRUE(written.empty());
    EXPECT_EQ(cell->label()->text(), "20");

    row->setProperty(true, "wraps");
    // The changed property reaches the stepper through a new layout, and layoutIfNeeded does
    // nothing unless the cell is marked first. After that, plus at 20 goes round to the minimum,
    // 2.
    cell->setNeedsLayout();
    window_->layoutIfNeeded();
    tapView(cell->stepper()->plusButton());
    EXPECT_EQ(written, std::vector<double>{2.0});
    EXPECT_EQ(cell->label()->text(), "2");
}

// --- Coloured rows and switches --------------------------------------------------------------

TEST_F(CustomCellsTest, ColouredRowTakesItsColourAndOnlyTheKnownAlignments) {
    // The last pair uses a spelling the cell does not know, which falls back to left.
    for (auto [align, expected] : {std::pair{"center", ui::TextAlignment::center},
                                   std::pair{"right", ui::TextAlignment::right},
                                   std::pair{"centre", ui::TextAlignment::left}}) {
        auto row = PSSpecifier::preferenceSpecifierNamed("Respring", nullptr, {}, {}, "", PSCellType::Button);
        row->setProperty("PSColoredCell", "cellClass");
        row->setProperty(align, "align");
        row->setProperty(settings::host::ColorValue::make({1, 0.5, 0, 1}), "color");
        auto cell = show(row);
        EXPECT_EQ(cell->titleLabel().textAlignment(), expected) << align;
        EXPECT_EQ(cell->titleLabel().textColor(), (ui::Color{1, 0.5, 0, 1}));
        // The title fills the whole content view, so its alignment is measured against the full
        // row.
        EXPECT_EQ(cell->titleLabel().frame(), cell->contentView().bounds());
    }
}

TEST_F(CustomCellsTest, ProductSwitchIsTintedAndWritesThroughItsRow) {
    std::vector<bool> written;
    auto row = PSSpecifier::preferenceSpecifierNamed(
        "Wraps", nullptr, [&](const runtime::Value& v, PSSpecifier&) { written.push_back(v.asBool()); },
        [](PSSpecifier&) { return runtime::Value(false); }, "", PSCellType::Switch);
    row->setProperty("PSOrrerySwitch", "cellClass");
    auto cell = show(row);
    auto onOff = std::dynamic_pointer_cast<ui::Switch>(cell->control());
    ASSERT_NE(onOff, nullptr);
    EXPECT_EQ(onOff->onTintColor(), settings::pages::kAccentColor);
    tapView(*onOff);
    EXPECT_EQ(written, std::vector<bool>{true});
    // The getter still answers false, so the text on show follows the switch and not a fresh read
    // of the row.
    EXPECT_EQ(cell->displayedValue(), "on");
}

// --- Choice lists -----------------------------------------------------------------------------

TEST_F(CustomCellsTest, ChoiceListChecksTheCurrentValueAndStoresTheTappedOne) {
    runtime::Value stored = "3";
    auto row = PSSpecifier::preferenceSpecifierNamed(
        "Carousel Type", nullptr, [&](const runtime::Value& v, PSSpecifier&) { stored = v; },
        [&](PSSpecifier&) { return stored; }, "OrreryListController", PSCellType::ListItem);
    // Values and titles pair up by position, so Cylinder stands for "3". The check mark is found
    // by matching the value: "3" marks row 1, not a row numbered 3.
    row->setValues({"0", "3"}, {"Linear", "Cylinder"});
    auto list = runtime::sendClass("OrreryListController", "new").as<settings::host::PSListController>();
    ASSERT_NE(list, nullptr);
    list->setSpecifier(row);
    auto navigation = ui::NavigationController::make(list);
    navigation->view()->setFrame(window_->bounds());
    window_->addSubview(navigation->view());
    // Called by hand because the navigation view is put straight into the window, with no parent
    // controller to announce it.
    navigation->viewWillAppear(false);
    window_->layoutIfNeeded();
    EXPECT_EQ(list->navigationTitle(), "Carousel Type");
    EXPECT_EQ(window_->ownTintColor(), settings::pages::kAccentColor);

    ui::TableView& table = *list->table();
    auto checked = [&](std::int64_t r) {
        // Asks the table for the cell each time, so the answer after a tap is the present one.
        return table.cellForRowAtIndexPath({0, r})->accessoryType() == ui::TableViewCellAccessoryType::checkmark;
    };
    EXPECT_FALSE(checked(0));
    EXPECT_TRUE(checked(1));
    const ui::Rect linear = table.rectForRowAtIndexPath({0, 0});
    // Taps are given in window coordinates, and a null target view converts to those.
    tapAt(table.convertPointToView({linear.midX(), linear.midY()}, nullptr));
    EXPECT_EQ(*stored.string(), "0");
    EXPECT_TRUE(checked(0));
    EXPECT_FALSE(checked(1));
    // The row's operations refer to the local variable stored, while the window belongs to the
    // fixture, so the list is taken out before that variable goes.
    navigation->view()->removeFromSuperview();
}

// --- Segmented rows --------------------------------------------------------------------------

TEST_F(CustomCellsTest, SegmentedRowShowsTheCurrentChoiceAndStoresTheTappedOne) {
    runtime::Value stored = 0;
    std::vector<std::int64_t> written;
    auto row = PSSpecifier::preferenceSpecifierNamed(
        "Orientation", nullptr, [&](const runtime::Value& v, PSSpecifier&) { written.push_back(v.asInt()), stored = v; },
        [&](PSSpecifier&) { return stored; }, "", PSCellType::Segment);
    row->setValues({0, 1}, {"Portrait", "Landscape"});
    auto cell = show(row);
    auto segments = std::dynamic_pointer_cast<ui::SegmentedControl>(cell->control());
    ASSERT_NE(segments, nullptr);
    EXPECT_EQ(segments->selectedSegmentIndex(), 0);
    EXPECT_EQ(cell->displayedValue(), "Portrait");
    // The control spans the row with one margin left free on each side.
    EXPECT_DOUBLE_EQ(segments->frame().width(), 375 - 2 * ui::TableViewCell::margin);

    const ui::Rect landscape = segments->rectForSegmentAtIndex(1);
    const ui::Point tap = segments->convertPointToView({landscape.midX(), landscape.midY()}, nullptr);
    tapAt(tap);
    EXPECT_EQ(written, std::vector<std::int64_t>{1});
    EXPECT_EQ(cell->displayedValue(), "Landscape");
    tapAt(tap);  // the chosen segment again: nothing new
    EXPECT_EQ(written.size(), 1u);

    // Changing the value behind the cell moves nothing by itself; the refresh reads the getter
    // again and selects the matching segment.
    stored = 0;  // the page changed it: a refresh shows it
    cell->refreshCellContents();
    EXPECT_EQ(segments->selectedSegmentIndex(), 0);
}
