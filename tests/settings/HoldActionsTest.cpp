/*
 * Checks the page that sorts hold actions, numbered 0 to 4, into an enabled section 0 and a
 * disabled section 1, and the badge page that some of its rows open. A test first stores a list,
 * then opens the page, then moves or selects rows by calling the table callbacks or by a real tap.
 * Results are read back from the row texts, the stored codes, the raw settings bytes and the
 * notifications gathered in posted_. The page keeps its own cleaned copy of the stored list, so
 * what it shows and what is stored can differ until a move is accepted.
 */
#include "EditorHost.h"

#include "settings/editors/HoldActions.h"
#include "settings/editors/OrreryBadgeController.h"
#include "settings/editors/OrreryFavoritesController.h"
#include "settings/editors/OrreryHoldController.h"
#include "settings/host/Bundle.h"

#include <nlohmann/json.hpp>

using settings::editors::HoldCodes;
using settings::editors::OrreryHoldController;
using Strings = std::vector<std::string>;

class HoldActionsTest : public EditorHost {
protected:
    // Call this after storing codes, because the page takes its list from the settings. It also
    // replaces page_, so a table reference taken before the call belongs to the earlier page.
    std::shared_ptr<OrreryHoldController> open() {
        page_ = openEditor<OrreryHoldController>("OrreryHoldController", false);
        return page_;
    }
    // Writes the settings directly instead of through the page, so posted_ stays empty and later
    // counts cover the page's own moves alone.
    void storeCodes(foundation::PlistArray codes) {
        contract::updateSettings({{"enabledLongHold", foundation::PlistValue(std::move(codes))}});
    }
    std::shared_ptr<OrreryHoldController> page_;
};

// With nothing stored the enabled list falls back to code 0, and codes 1 to 4 fill the disabled
// section in ascending order.
TEST_F(HoldActionsTest, FromNothingStoredOnlyTheDefaultIsEnabledAndNothingIsWritten) {
    open();
    ui::TableView& table = *page_->table();
    EXPECT_TRUE(table.isEditing());
    EXPECT_TRUE(table.allowsSelectionDuringEditing());
    EXPECT_EQ(rowTexts(*page_, 0), Strings{"Default (OFF)"});
    EXPECT_EQ(rowTexts(*page_, 1), (Strings{"Display Badged Items", "Display Favorites",
                                            "Display Badged Items and Default", "Display Running Apps"}));
    EXPECT_EQ(page_->titleForHeaderInSection(table, 0), "Enabled Actions");
    EXPECT_EQ(page_->titleForHeaderInSection(table, 1), "Disabled Actions");
    EXPECT_EQ(page_->titleForFooterInSection(table, 0), "");
    EXPECT_EQ(page_->titleForFooterInSection(table, 1),
              "You can select some cells to configure their settings such as the favorite applications, etc...");
    // Index paths are {section, row}, and a cell's tag is its action code: {0, 0} carries 0, and
    // {1, 3}, the fourth disabled row, carries 4.
    auto resting = page_->cellForRowAtIndexPath(table, {0, 0});
    EXPECT_EQ(resting->tag(), 0);
    EXPECT_FALSE(resting->showsReorderControl());
    EXPECT_FALSE(page_->canMoveRowAtIndexPath(table, {0, 0}));
    EXPECT_EQ(resting->accessoryType(), ui::TableViewCellAccessoryType::none);
    EXPECT_EQ(resting->selectionStyle(), ui::TableViewCellSelectionStyle::none);
    auto running = page_->cellForRowAtIndexPath(table, {1, 3});
    EXPECT_EQ(running->tag(), 4);
    EXPECT_TRUE(running->showsReorderControl());
    EXPECT_EQ(running->accessoryType(), ui::TableViewCellAccessoryType::disclosureIndicator);
    // The table stays in editing mode so that rows can be dragged; the style none keeps delete and
    // insert controls off them.
    EXPECT_EQ(page_->editingStyleForRowAtIndexPath(table, {1, 0}), ui::TableViewCellEditingStyle::none);
    EXPECT_FALSE(foundation::deviceFileExists(contract::settingsFilePath()));
}

TEST_F(HoldActionsTest, TheRowsShowTheBundlePictures) {
    // A tiny valid PNG stands in for the bundle's picture: the row decodes what the file holds.
    auto image = ui::Image::make(4, 4);
    // The name ends in .jpg while the content is PNG, so decoding has to go by content and not by
    // extension.
    const auto path = *foundation::hostPath(settings::host::bundleResourcePath("Favorited.jpg", ""));
    std::filesystem::create_directories(path.parent_path());
    ASSERT_TRUE(image->writePng(path));
    open();
    EXPECT_NE(page_->cellForRowAtIndexPath(*page_->table(), {1, 1})->imageView().image(), nullptr);
    // No picture was written for this row, so a missing file must leave the image null and still
    // give a cell.
    EXPECT_EQ(page_->cellForRowAtIndexPath(*page_->table(), {1, 0})->imageView().image(), nullptr);
}

TEST_F(HoldActionsTest, FavoritesDraggedInStoresZeroTwoAndDraggedBackStoresZero) {
    open();
    ui::TableView& table = *page_->table();
    // A table asks for the target before it performs a move, so both callbacks are tested; an
    // allowed proposal comes back unchanged.
    EXPECT_EQ(page_->targetIndexPathForMoveFromRowAtIndexPath(table, {1, 1}, {0, 1}), (ui::IndexPath{0, 1}));
    // Enabled is {0} and disabled is 1, 2, 3, 4, so row {1, 1} is code 2; inserted at index 1 it
    // gives {0, 2} and leaves 1, 3, 4.
    page_->moveRowAtIndexPath(table, {1, 1}, {0, 1});
    EXPECT_EQ(storedCodes(), (std::vector<std::int64_t>{0, 2}));
    EXPECT_EQ(rowTexts(*page_, 0), (Strings{"Default (OFF)", "Display Favorites"}));
    EXPECT_EQ(rowTexts(*page_, 1), (Strings{"Display Badged Items", "Display Badged Items and Default",
                                            "Display Running Apps"}));
    page_->moveRowAtIndexPath(table, {0, 1}, {1, 2});
    EXPECT_EQ(storedCodes(), (std::vector<std::int64_t>{0}));
    // Two accepted moves give two notifications, one for each write.
    EXPECT_EQ(posted_, (Strings{"OrreryAppsChangedNotification", "OrreryAppsChangedNotification"}));
}

TEST_F(HoldActionsTest, NothingGoesBeforeTheRestingActionNorMovesIt) {
    storeCodes({0, 3});
    open();
    ui::TableView& table = *page_->table();
    // With {0, 3} stored, the disabled rows are 1, 2, 4. A refused move answers with its own
    // source, which sends the row back where it was; the last case is a legal drop after code 0
    // and keeps its proposal.
    const struct {
        ui::IndexPath source, proposed, target;
    } cases[] = {
        {{1, 0}, {0, 0}, {1, 0}},
        {{0, 1}, {0, 0}, {0, 1}},
        {{0, 0}, {0, 1}, {0, 0}},
        {{0, 0}, {1, 2}, {0, 0}},
        {{1, 2}, {0, 1}, {0, 1}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(page_->targetIndexPathForMoveFromRowAtIndexPath(table, c.source, c.proposed), c.target);
    const std::string before = settingsBytes();
    // These calls skip the target callback, so the move itself has to refuse both taking the place
    // of code 0 and moving it.
    page_->moveRowAtIndexPath(table, {1, 0}, {0, 0});
    page_->moveRowAtIndexPath(table, {0, 0}, {1, 0});
    EXPECT_EQ(settingsBytes(), before);
    // An accepted move notifies even when the list stays equal, so an empty posted_ shows that
    // these moves were dropped before the write.
    EXPECT_TRUE(posted_.empty());
    EXPECT_EQ(page_->actions().enabledLongHold(), (HoldCodes{0, 3}));
}

TEST_F(HoldActionsTest, ReorderingTheDisabledKeepsThemAscendingAndRewritesTheListUnchanged) {
    storeCodes({0, 2});
    open();
    // Disabled is 1, 3, 4. Keeping the drop position would show 4, 1, 3, but the section is
    // ordered by code and still reads 1, 3, 4.
    page_->moveRowAtIndexPath(*page_->table(), {1, 2}, {1, 0});
    EXPECT_EQ(rowTexts(*page_, 1), (Strings{"Display Badged Items", "Display Badged Items and Default",
                                            "Display Running Apps"}));
    EXPECT_EQ(storedCodes(), (std::vector<std::int64_t>{0, 2}));
    EXPECT_EQ(posted_, Strings{"OrreryAppsChangedNotification"});
}

// A stored list from elsewhere (an imported file) that breaks the page's
// rules is shown soundly: the first occurrence of each code from 0 to 4, in
// order; nothing is written until the user moves a row.
TEST_F(HoldActionsTest, AnUnsoundStoredListIsShownSoundlyAndLeftAsStoredUntilAMove) {
    // {0, 7, -1, 3} loses 7 and -1 and becomes {0, 3}. The text "0" and the real 4.0 count as
    // codes, while "x" is dropped. If no valid code is left the list becomes {0}. A 0 found late
    // keeps its place, as in {1, 2, 3, 4, 0}.
    const struct {
        const char* name;
        foundation::PlistValue stored;
        HoldCodes shown;
    } cases[] = {
        {"a repeat", foundation::PlistArray{0, 2, 0, 2}, {0, 2}},
        {"outside 0 to 4", foundation::PlistArray{0, 7, -1, 3}, {0, 3}},
        {"more than five", foundation::PlistArray{1, 2, 3, 4, 0, 1, 2}, {1, 2, 3, 4, 0}},
        {"texts and reals", foundation::PlistArray{"0", 4.0, "x"}, {0, 4}},
        {"only invalid", foundation::PlistArray{9, 12}, {0}},
        {"empty", foundation::PlistArray{}, {0}},
        {"not a list", foundation::PlistValue("0,2"), {0}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        contract::updateSettings({{"enabledLongHold", c.stored}});
        const std::string before = settingsBytes();
        open();
        EXPECT_EQ(page_->actions().enabledLongHold(), c.shown);
        // Each of the five codes belongs to exactly one section, so a total other than 5 means
        // that one was lost or shown twice.
        EXPECT_EQ(page_->numberOfRowsInSection(*page_->table(), 0) + page_->numberOfRowsInSection(*page_->table(), 1),
                  5);
        EXPECT_EQ(settingsBytes(), before);
    }
    contract::updateSettings({{"enabledLongHold", foundation::PlistArray{0, 2, 2, 9}}});
    open();
    // {0, 2, 2, 9} is shown as {0, 2} with 1, 3, 4 disabled. Moving code 1 to index 2 stores {0,
    // 2, 1}: the first accepted move writes the cleaned list, so the repeat and the 9 leave the
    // file.
    page_->moveRowAtIndexPath(*page_->table(), {1, 0}, {0, 2});
    EXPECT_EQ(storedCodes(), (std::vector<std::int64_t>{0, 2, 1}));
}

TEST_F(HoldActionsTest, SelectingAnActionOpensItsSettingsWhereverItIs) {
    storeCodes({0, 2, 4});
    // Enabled rows are 0, 2, 4 and disabled rows are 1, 3. Codes 1 and 3 both lead to the badge
    // page, code 2 to the favorites, and codes 0 and 4 push nothing.
    const struct {
        ui::IndexPath row;
        const char* opens;  // null: nothing
    } cases[] = {
        {{0, 1}, "OrreryFavoritesController"},  // enabled favorites
        {{1, 0}, "OrreryBadgeController"},
        {{1, 1}, "OrreryBadgeController"},
        {{0, 0}, nullptr},
        {{0, 2}, nullptr},
    };
    for (const auto& c : cases) {
        open();
        ui::TableView& table = *page_->table();
        const ui::Rect row = table.rectForRowAtIndexPath(c.row);
        // Converting to a null view gives window coordinates, which is what tapAt expects.
        tapAt(table.convertPointToView({row.midX() - 60, row.midY()}, nullptr));
        // The stack holds the page itself, so 1 means nothing was pushed and 2 means one editor
        // was.
        ASSERT_EQ(navigation_->viewControllers().size(), c.opens ? 2u : 1u) << c.row.section << ":" << c.row.row;
        if (c.opens) {
            EXPECT_STREQ(navigation_->topViewController()->className(), c.opens);
        }
        // The selection is cleared even when the row opens nothing.
        EXPECT_FALSE(table.indexPathForSelectedRow().has_value());
    }
    // The disabled favorites action opens the editor too.
    storeCodes({0});
    open();
    page_->didSelectRowAtIndexPath(*page_->table(), {1, 1});
    EXPECT_STREQ(navigation_->topViewController()->className(), "OrreryFavoritesController");
}

TEST_F(HoldActionsTest, TheBadgeSwitchStoresABooleanAndNotifiesOncePerFlip) {
    auto page = runtime::sendClass("OrreryBadgeController", "new").as<settings::editors::OrreryBadgeController>();
    ASSERT_NE(page, nullptr);
    navigation_ = ui::NavigationController::make(page);
    navigation_->view()->setFrame(window_->bounds());
    window_->addSubview(navigation_->view());
    navigation_->viewWillAppear(false);
    settle();
    EXPECT_EQ(page->navigationTitle(), "Badges Settings");
    // The first specifier is the group that carries the footer and takes no row of its own, so
    // specifier 1 is table row {0, 0}.
    ASSERT_EQ(page->specifiers().size(), 2u);
    EXPECT_EQ(page->titleForFooterInSection(*page->table(), 0),
              "Setting this on will allow applications that aren't enabled in the enabled applications list to be "
              "shown if they have a badge on them.");
    auto row = page->specifiers()[1];
    EXPECT_EQ(row->name(), "All Applications Shown");
    // With nothing stored the switch reads as off.
    EXPECT_FALSE(row->performGetter().asBool());

    // The switch of the row as shown now (the row is shown anew after each flip).
    auto shownSwitch = [&]() -> ui::Control& {
        auto* cell = dynamic_cast<settings::host::PSTableCell*>(page->table()->cellForRowAtIndexPath({0, 0}));
        if (!cell || !cell->control()) throw std::runtime_error("the row shows no switch");
        EXPECT_STREQ(cell->className(), "PSOrrerySwitch");
        return *cell->control();
    };
    tapView(shownSwitch());
    EXPECT_EQ(*contract::readSettings()->at("badgeAllApps").boolean(), true);
    EXPECT_EQ(posted_, Strings{"OrreryBadgeChangeNotification"});
    tapView(shownSwitch());
    EXPECT_EQ(*contract::readSettings()->at("badgeAllApps").boolean(), false);
    EXPECT_EQ(posted_.size(), 2u);

    // The state is const, and nlohmann's const operator[] requires the key to exist, so "switch"
    // has to be present with a null value.
    const auto state = nlohmann::json::parse(*runtime::send(page, "debugState").string());
    EXPECT_EQ(state["table"]["sections"][0]["rows"][0]["text"], "All Applications Shown");
    EXPECT_EQ(state["table"]["switch"], nullptr);
}

// A text stored by hand reads as the dock reads it: "YES" shows on.
TEST_F(HoldActionsTest, TheBadgeSwitchShowsATextBooleanAsTheDockReadsIt) {
    for (const auto& [text, on] : {std::pair{"YES", true}, std::pair{"t", true}, std::pair{"no", false}}) {
        SCOPED_TRACE(text);
        // The value is stored as text, not as a boolean, so the page has to interpret it.
        ASSERT_TRUE(contract::replaceSettings({{"badgeAllApps", foundation::PlistValue(text)}}));
        auto page = runtime::sendClass("OrreryBadgeController", "new").as<settings::editors::OrreryBadgeController>();
        navigation_ = ui::NavigationController::make(page);
        navigation_->view()->setFrame(window_->bounds());
        window_->addSubview(navigation_->view());
        navigation_->viewWillAppear(false);
        settle();
        auto* cell = dynamic_cast<settings::host::PSTableCell*>(page->table()->cellForRowAtIndexPath({0, 0}));
        ASSERT_NE(cell, nullptr);
        EXPECT_EQ(cell->displayedValue(), on ? "on" : "off");
        // Takes this turn's page out of the window so that the next one is not stacked on top of
        // it.
        navigation_->view()->removeFromSuperview();
    }
}
