/*
 * Drives the list page controller through a real table and window: a page hands over a flat list
 * of row descriptions, the controller divides it into sections, and the tests read cells, send
 * touches or change rows and then look again. Two small pages supply the rows, one from a list the
 * test made and one that builds rows bound to the settings file. The tests move time on themselves
 * by advancing the main run loop, so row updates are checked after settle() and a held touch can
 * be checked at exact moments.
 */
#include "PageHost.h"

#include "platform/ui/Stepper.h"
#include "settings/host/DebugState.h"
#include "settings/host/ListController.h"

#include <nlohmann/json.hpp>

using settings::host::PSCellType;
using settings::host::PSListController;
using settings::host::PSSpecifier;

namespace {

// Serves a list fixed at construction and counts how often the controller asks for it, which is
// how a test tells kept rows from newly loaded ones.
class RowsPage : public PSListController {
public:
    explicit RowsPage(std::vector<PSSpecifier::Ptr> rows) : rows_(std::move(rows)) {}
    int loads = 0;

protected:
    std::vector<PSSpecifier::Ptr> loadSpecifiers() override {
        ++loads;
        return rows_;
    }

private:
    std::vector<PSSpecifier::Ptr> rows_;
};

// The result has neither a target nor read and write operations, so a test that needs a value or
// an action sets it afterwards.
PSSpecifier::Ptr row(const char* title, PSCellType kind = PSCellType::StaticText) {
    return PSSpecifier::preferenceSpecifierNamed(title, nullptr, {}, {}, "", kind);
}

}  // namespace

class ListControllerTest : public PageHost {
protected:
    // The page needs a navigation controller, a frame and a window before viewWillAppear, since
    // the tests go on to ask for cells and row positions.
    void show(std::vector<PSSpecifier::Ptr> rows) {
        page_ = std::make_shared<RowsPage>(std::move(rows));
        navigation_ = ui::NavigationController::make(page_);
        navigation_->view()->setFrame(window_->bounds());
        window_->addSubview(navigation_->view());
        navigation_->viewWillAppear(false);
        settle();
    }
    // Takes the text from the table's cells rather than from the row descriptions, so a change
    // that reached the list but not the table shows up. Group rows are sections here and give no
    // title.
    std::vector<std::string> shownTitles() {
        std::vector<std::string> titles;
        ui::TableView& table = *page_->table();
        for (std::int64_t s = 0; s < table.numberOfSections(); ++s)
            for (std::int64_t r = 0; r < table.numberOfRowsInSection(s); ++r)
                titles.push_back(table.cellForRowAtIndexPath({s, r})->textLabel().text());
        return titles;
    }
    std::shared_ptr<RowsPage> page_;
};

TEST_F(ListControllerTest, GroupRowsStartSectionsAndRowsAreBuiltOnce) {
    auto a = row("A"), b = row("B"), c = row("C");
    auto second = PSSpecifier::groupSpecifierNamed("Second");
    second->setProperty("Below", "footerText");
    second->setProperty(1, "footerAlignment");
    // In the flat list A is 0, First 1, B 2, Second 3 and C 4, while the sections are {A}, {First,
    // B} and {Second, C}. So B is found at index 2, and group 2 starts with Second.
    show({a, PSSpecifier::groupSpecifierNamed("First"), b, second, c});
    ui::TableView& table = *page_->table();
    ASSERT_EQ(table.numberOfSections(), 3);  // rows before the first group row make one of their own
    EXPECT_EQ(page_->titleForHeaderInSection(table, 1), "First");
    EXPECT_EQ(page_->titleForFooterInSection(table, 2), "Below");
    EXPECT_EQ(page_->alignmentForFooterInSection(table, 2), ui::TextAlignment::center);
    EXPECT_EQ(page_->indexOfSpecifier(b), 2);
    EXPECT_EQ(page_->indexOfSpecifier(row("elsewhere")), settings::host::NSNotFound);
    EXPECT_EQ(page_->specifiersInGroup(2), (std::vector<PSSpecifier::Ptr>{second, c}));
    // Sections run from 0 to 2, so 3 is one past the end and gives an empty list rather than an
    // error.
    EXPECT_TRUE(page_->specifiersInGroup(3).empty());
    // Showing the page has already loaded the rows once. Asking again must return the kept list,
    // and it takes reloadSpecifiers() to run loadSpecifiers() a second time.
    page_->specifiers();
    EXPECT_EQ(page_->loads, 1);
    page_->reloadSpecifiers();
    EXPECT_EQ(page_->loads, 2);
}

TEST_F(ListControllerTest, InsertAndRemoveMoveTheShownRows) {
    auto a = row("A"), b = row("B");
    show({PSSpecifier::groupSpecifierNamed(""), a, b});
    auto inserted = row("New");
    // The new row goes directly below the row passed as second argument, so A, B becomes A, New,
    // B.
    page_->insertSpecifier(inserted, a, true);
    settle();
    EXPECT_EQ(shownTitles(), (std::vector<std::string>{"A", "New", "B"}));
    page_->removeSpecifier(a, true);
    settle();
    EXPECT_EQ(shownTitles(), (std::vector<std::string>{"New", "B"}));
    page_->removeSpecifier(a, true);  // no longer there: nothing happens
    // The count includes the group row: the group, New and B.
    EXPECT_EQ(page_->specifiers().size(), 3u);
}

TEST_F(ListControllerTest, ReloadSpecifierShowsTheRowsValueAgain) {
    // Captured by reference, so the test can change the value without going through the row or
    // telling the page.
    runtime::Value stored = "0";
    auto choice = PSSpecifier::preferenceSpecifierNamed("Type", nullptr, {}, [&](PSSpecifier&) { return stored; }, "",
                                                        PSCellType::ListItem);
    choice->setValues({"0", "1"}, {"Linear", "Rotary"});
    show({PSSpecifier::groupSpecifierNamed(""), choice});
    // Fetches the cell anew at each call, because a reload may put a different cell in that place.
    auto detail = [&] { return page_->table()->cellForRowAtIndexPath({0, 0})->detailTextLabel().text(); };
    EXPECT_EQ(detail(), "Linear");
    stored = "1";
    page_->reloadSpecifier(choice);
    settle();
    EXPECT_EQ(detail(), "Rotary");
}

TEST_F(ListControllerTest, DisabledRowsDoNothingWhenTapped) {
    int pressed = 0;
    auto button = row("Press", PSCellType::Button);
    button->setButtonAction([&] { ++pressed; });
    button->setProperty(false, "enabled");
    show({PSSpecifier::groupSpecifierNamed(""), button});
    const ui::Rect r = page_->table()->rectForRowAtIndexPath({0, 0});
    tapAt(page_->table()->convertPointToView({r.midX(), r.midY()}, nullptr));
    EXPECT_EQ(pressed, 0);
    button->setProperty(true, "enabled");
    // The property was changed on the description, so the row is reloaded before the second tap to
    // bring the shown cell in line with it.
    page_->reloadSpecifier(button);
    settle();
    tapAt(page_->table()->convertPointToView({r.midX(), r.midY()}, nullptr));
    EXPECT_EQ(pressed, 1);
}

TEST_F(ListControllerTest, HeldStepperRepeatsAfterHalfASecond) {
    runtime::Value stored = 5;
    int writes = 0;
    // The comma expression stores the value and counts the write in one statement, so writes tells
    // how many steps reached the setter.
    auto stepper = PSSpecifier::preferenceSpecifierNamed(
        "Count", nullptr, [&](const runtime::Value& v, PSSpecifier&) { stored = v, ++writes; },
        [&](PSSpecifier&) { return stored; }, "", PSCellType::StaticText);
    // The class name given here decides which cell is made, which is how a StaticText row comes to
    // carry a stepper control.
    stepper->setProperty("PSStepperCell", "cellClass");
    show({PSSpecifier::groupSpecifierNamed(""), stepper});
    auto* cell = dynamic_cast<settings::host::PSTableCell*>(page_->table()->cellForRowAtIndexPath({0, 0}));
    ASSERT_NE(cell, nullptr);
    auto plus = std::dynamic_pointer_cast<ui::Stepper>(cell->control());
    ASSERT_NE(plus, nullptr);
    const ui::Rect b = plus->plusButton().bounds();
    const ui::Point p = plus->plusButton().convertPointToView({b.midX(), b.midY()}, nullptr);
    // The touch has to stay open here, whereas tapAt() would end it at once and then run the clock
    // for a second.
    window_->sendTouch(ui::TouchPhase::Began, p, foundation::mediaTime());
    EXPECT_EQ(writes, 1);  // a press steps at once
    foundation::RunLoop::main().advanceBy(0.45);
    EXPECT_EQ(writes, 1);
    // This brings the hold to 0.75 s, short of a further repeat at 0.8 s, so the count is one
    // press plus three repeats.
    foundation::RunLoop::main().advanceBy(0.3);  // repeats at 0.5 s, 0.6 s and 0.7 s
    EXPECT_EQ(writes, 4);
    window_->sendTouch(ui::TouchPhase::Ended, p, foundation::mediaTime());
    // A full second has room for about ten more repeats, so an unchanged count shows that lifting
    // the finger ends them.
    foundation::RunLoop::main().advanceBy(1);
    EXPECT_EQ(writes, 4);
    // Starting from 5, four writes of one step each give 9.
    EXPECT_EQ(stored.asDouble(), 9);
}

TEST_F(ListControllerTest, DumpOfARowOutOfViewWritesNothing) {
    std::vector<PSSpecifier::Ptr> rows{PSSpecifier::groupSpecifierNamed("")};
    // Thirty rows ahead of the last one push it below the visible part of the table, so the dump
    // has to describe a row that is not on screen.
    for (int i = 0; i < 30; ++i) rows.push_back(row("Filler"));
    auto stepper = row("Count");
    stepper->setProperty("PSStepperCell", "cellClass");
    stepper->setProperty(std::string(contract::SettingsDomain), "defaults");
    stepper->setProperty("maxVisIcons-portrait", "key");
    // The 8 expected in the dump comes from this default, and reporting it must not store it.
    stepper->setProperty(8, "default");
    rows.push_back(stepper);
    show(rows);
    const auto state = nlohmann::json::parse(settings::host::debugState(*page_));
    // The dump's row list leaves groups out: the fillers take 0 to 29 and Count follows at 30.
    EXPECT_EQ(state["rows"][30]["title"], "Count");
    EXPECT_EQ(state["rows"][30]["value"], "8");
    EXPECT_FALSE(foundation::deviceFileExists(contract::settingsFilePath()));
}

namespace {

// Rows built by the page itself, so they can use its read and write operations.
class FileRowsPage : public PSListController {
protected:
    // shared_from_this() needs a shared_ptr that already owns the page, so these rows cannot be
    // built in a constructor.
    std::vector<PSSpecifier::Ptr> loadSpecifiers() override {
        auto wraps = PSSpecifier::preferenceSpecifierNamed("Dock Wraps?", shared_from_this(), pageSetter(),
                                                           pageGetter(), "", PSCellType::Switch);
        // This row names its store by domain and the next one by file path, yet the test reads
        // both values back from the same settings file.
        wraps->setProperty(std::string(contract::SettingsDomain), "defaults");
        wraps->setProperty("wraps", "key");
        wraps->setProperty(true, "default");
        auto type = PSSpecifier::preferenceSpecifierNamed("Carousel Type", shared_from_this(), pageSetter(),
                                                          pageGetter(), "OrreryListController", PSCellType::ListItem);
        type->setProperty(contract::settingsFilePath(), "defaults");
        type->setProperty("kListValue", "key");
        type->setProperty("3", "default");
        // Values and titles pair up by position, so the default "3" is shown as Cylinder.
        type->setValues({"0", "3"}, {"Linear", "Cylinder"});
        return {PSSpecifier::groupSpecifierNamed(""), wraps, type};
    }
};

}  // namespace

TEST_F(ListControllerTest, PageOperationsReadAndWriteTheFileTheRowNames) {
    // A key that no row uses is stored first, so a write that replaced the whole file instead of
    // one entry would be noticed.
    ASSERT_TRUE(contract::replaceSettings({{"other", "kept"}}));
    auto page = std::make_shared<FileRowsPage>();
    // Kept in the fixture's member so that closePages() takes this page down as well.
    navigation_ = ui::NavigationController::make(page);
    navigation_->view()->setFrame(window_->bounds());
    window_->addSubview(navigation_->view());
    navigation_->viewWillAppear(false);
    settle();
    ui::TableView& table = *page->table();
    auto* wraps = dynamic_cast<settings::host::PSTableCell*>(table.cellForRowAtIndexPath({0, 0}));
    ASSERT_NE(wraps, nullptr);
    EXPECT_EQ(wraps->displayedValue(), "on");  // nothing stored: the default
    tapView(*wraps->control());
    // Comparing the whole dictionary also shows that kListValue, which has just a default so far,
    // was not written along with wraps.
    EXPECT_EQ(contract::readSettings(), (foundation::PlistDict{{"other", "kept"}, {"wraps", false}}));

    EXPECT_EQ(table.cellForRowAtIndexPath({0, 1})->detailTextLabel().text(), "Cylinder");
    const ui::Rect typeRow = table.rectForRowAtIndexPath({0, 1});
    tapAt(table.convertPointToView({typeRow.midX(), typeRow.midY()}, nullptr));
    ASSERT_EQ(navigation_->viewControllers().size(), 2u);
    auto& list = dynamic_cast<PSListController&>(*navigation_->topViewController());
    // The pushed page lists the choices in the order given to setValues, so row 0 is Linear and
    // stores "0".
    const ui::Rect linear = list.table()->rectForRowAtIndexPath({0, 0});
    tapAt(list.table()->convertPointToView({linear.midX(), linear.midY()}, nullptr));
    EXPECT_EQ(contract::readSettings()->at("kListValue"), foundation::PlistValue("0"));
    EXPECT_EQ(contract::readSettings()->at("other"), foundation::PlistValue("kept"));
}
