/*
 * Checks the favorites page, which splits applications into a favorites section and a section with
 * the other enabled ones. The fixture supplies a small directory of installed applications and a
 * stored enabledApps list, and a test may store favApps before it opens the page. Opening builds
 * both lists from the stored settings; a move then changes the lists in memory, stores the
 * favorites and posts a notification. The tests compare the rows, the lists in memory, the stored
 * lists and the posted names.
 */
#include "EditorHost.h"

#include "settings/editors/OrreryFavoritesController.h"

using settings::editors::OrreryFavoritesController;
using Strings = std::vector<std::string>;

class FavoritesTest : public EditorHost {
protected:
    void SetUp() override {
        EditorHost::SetUp();
        // Camera is installed but left out of enabledApps below, so it can appear on the page only
        // as a favorite.
        installed_ = {{"com.apple.mobilemail", "Mail"},
                      {"com.apple.mobilephone", "Phone"},
                      {"com.apple.Maps", "Maps"},
                      {"com.apple.camera", "Camera"}};
        withIcons_ = {"com.apple.camera", "com.apple.mobilemail"};
        writeList("enabledApps", {"com.apple.mobilephone", "com.apple.mobilemail", "com.apple.Maps"});
    }
    // With loaded set to false the page is returned while its loading rows still show. Stored
    // lists must be written before this call.
    std::shared_ptr<OrreryFavoritesController> open(bool loaded = true) {
        page_ = openEditor<OrreryFavoritesController>("OrreryFavoritesController", loaded);
        return page_;
    }
    std::shared_ptr<OrreryFavoritesController> page_;
};

TEST_F(FavoritesTest, LoadingRowsThenFavoritesAndTheOtherEnabledApplicationsInOrder) {
    open(false);
    ui::TableView& table = *page_->table();
    EXPECT_EQ(rowTexts(*page_, 0), Strings{"Loading Favorited Applications..."});
    EXPECT_EQ(rowTexts(*page_, 1), Strings{"Loading Unfavorited Applications..."});
    EXPECT_EQ(page_->titleForHeaderInSection(table, 0), "\u2606 Favorited \u2606");
    EXPECT_EQ(page_->titleForHeaderInSection(table, 1), "\U0001F44E Un-favorited \U0001F44E");
    // Gives the loading time to finish. With no favorites stored, the first section becomes empty
    // and the second follows the order of enabledApps.
    settle(0.2);
    EXPECT_TRUE(table.isEditing());
    EXPECT_EQ(rowTexts(*page_, 0), Strings{});
    EXPECT_EQ(rowTexts(*page_, 1), (Strings{"Phone", "Mail", "Maps"}));
    EXPECT_EQ(page_->editingStyleForRowAtIndexPath(table, {1, 0}), ui::TableViewCellEditingStyle::none);
    EXPECT_EQ(page_->titleForFooterInSection(table, 0), "");
}

TEST_F(FavoritesTest, AFavoriteThatIsNotEnabledIsFoundInTheWholeDirectory) {
    writeList("favApps", {"com.apple.camera", "com.gone.app", "com.apple.mobilemail"});
    open();
    ui::TableView& table = *page_->table();
    // The favorite com.gone.app is not in the directory, but it keeps its place as a row with no
    // text and no picture. Mail is a favorite, so it is absent from the second section.
    EXPECT_EQ(rowTexts(*page_, 0), (Strings{"Camera", "", "Mail"}));
    EXPECT_NE(page_->cellForRowAtIndexPath(table, {0, 0})->imageView().image(), nullptr);
    EXPECT_EQ(page_->cellForRowAtIndexPath(table, {0, 1})->imageView().image(), nullptr);
    EXPECT_EQ(rowTexts(*page_, 1), (Strings{"Phone", "Maps"}));
    EXPECT_TRUE(posted_.empty());
}

TEST_F(FavoritesTest, MovesGoAnywhereAndOnlyTheFavoritesAreStored) {
    writeList("favApps", {"com.apple.camera", "com.apple.mobilemail"});
    // Each round starts with the favorites Camera, Mail and the others Phone, Maps. The target row
    // counts after the moved row is taken out: Camera going to {1, 2} lands behind Phone and Maps.
    const struct {
        const char* name;
        ui::IndexPath from, to;
        Strings favorites, others;
    } moves[] = {
        {"into the favorites", {1, 1}, {0, 0}, {"com.apple.Maps", "com.apple.camera", "com.apple.mobilemail"},
         {"com.apple.mobilephone"}},
        {"out of the favorites", {0, 0}, {1, 2}, {"com.apple.mobilemail"},
         {"com.apple.mobilephone", "com.apple.Maps", "com.apple.camera"}},
        {"within the favorites", {0, 1}, {0, 0}, {"com.apple.mobilemail", "com.apple.camera"},
         {"com.apple.mobilephone", "com.apple.Maps"}},
        {"within the others", {1, 1}, {1, 0}, {"com.apple.camera", "com.apple.mobilemail"},
         {"com.apple.Maps", "com.apple.mobilephone"}},
    };
    for (const auto& move : moves) {
        SCOPED_TRACE(move.name);
        writeList("favApps", {"com.apple.camera", "com.apple.mobilemail"});
        open();
        // Cleared after opening so that the check below counts only what the move itself posts.
        posted_.clear();
        page_->moveRowAtIndexPath(*page_->table(), move.from, move.to);
        EXPECT_EQ(page_->lists().favApps(), move.favorites);
        EXPECT_EQ(page_->lists().unfavApps(), move.others);
        EXPECT_EQ(storedList("favApps"), move.favorites);
        EXPECT_EQ(storedList("enabledApps"),
                  (Strings{"com.apple.mobilephone", "com.apple.mobilemail", "com.apple.Maps"}));
        EXPECT_EQ(contract::readSettings()->count("unfavApps"), 0u);
        // One notification follows each move, including the one within the others, which leaves
        // the stored favorites as they were.
        EXPECT_EQ(posted_, Strings{"OrreryAppsChangedNotification"});
    }
    // The order of the others lasts only while the page is open; a camera dragged out is no longer offered.
    open();
    // The last round left Maps ahead of Phone in memory; the newly opened page is back to the
    // order of enabledApps.
    EXPECT_EQ(page_->lists().unfavApps(), (Strings{"com.apple.mobilephone", "com.apple.Maps"}));
}

TEST_F(FavoritesTest, EveryRowMayMoveAnywhere) {
    open();
    EXPECT_EQ(page_->targetIndexPathForMoveFromRowAtIndexPath(*page_->table(), {1, 2}, {0, 0}), (ui::IndexPath{0, 0}));
    EXPECT_TRUE(page_->canMoveRowAtIndexPath(*page_->table(), {1, 0}));
}
