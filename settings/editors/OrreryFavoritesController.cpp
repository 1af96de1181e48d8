/*
 * Shows the favorites and the other enabled applications in two sections whose rows can only be
 * dragged. Until the lists are cached, each section has one loading row; cacheData then fills the
 * lists, turns editing on and reloads. A finished drag is passed to the lists, which save it, and
 * the table is then read again from them.
 */
#include "settings/editors/OrreryFavoritesController.h"

#include "platform/ui/EmojiShortCodes.h"
#include "settings/editors/EditorCells.h"

namespace settings::editors {

std::shared_ptr<OrreryFavoritesController> OrreryFavoritesController::make(std::optional<ui::Size> contentSize) {
    auto page = std::make_shared<OrreryFavoritesController>(contentSize);
    page->view();
    page->scheduleCaching();
    return page;
}

OrreryFavoritesController::OrreryFavoritesController(std::optional<ui::Size> contentSize) : EditorPage(contentSize) {
    setTitle("Favorite Applications");
}

void OrreryFavoritesController::cacheData() {
    lists_.cacheData();
    // Editing mode is what brings up the reorder controls. With the editing style `none` for the
    // rows, it adds no delete or insert control.
    table()->setEditing(true, false);
    table()->reloadData();
}

std::int64_t OrreryFavoritesController::numberOfRowsInSection(ui::TableView&, std::int64_t section) {
    applyContentInset();
    // The same flag decides in cellForRowAtIndexPath whether a loading cell is made, so the two
    // have to change together.
    if (!lists_.didCacheData()) return 1;
    return static_cast<std::int64_t>(section == 0 ? lists_.favApps().size() : lists_.unfavApps().size());
}

ui::TableViewCell::Ptr OrreryFavoritesController::cellForRowAtIndexPath(ui::TableView& table,
                                                                        const ui::IndexPath& indexPath) {
    auto cell = dequeueCell<OrreryFavAppCell>(table);
    if (!lists_.didCacheData()) {
        showLoading(*cell, indexPath.section == 0 ? "Loading Favorited Applications..."
                                                  : "Loading Unfavorited Applications...");
        return cell;
    }
    const std::string* identifier = lists_.identifierAt(indexPath);
    // For an identifier not yet cached, this lookup gathers the entries of every installed
    // application, so making a cell can cost far more than a map search. A favorite that is not
    // installed still gets its row, with an empty name and no icon, and can be dragged out.
    const ApplicationEntry* entry = identifier ? lists_.entryFor(*identifier) : nullptr;
    showApplication(*cell, entry ? entry->icon : nullptr, entry ? entry->name : "");
    return cell;
}

std::string OrreryFavoritesController::titleForHeaderInSection(ui::TableView&, std::int64_t section) {
    if (section == 0) return "\u2606 Favorited \u2606";
    return ui::expandEmojiShortCodes(":thumbsdown: Un-favorited :thumbsdown:");
}

void OrreryFavoritesController::moveRowAtIndexPath(ui::TableView& table, const ui::IndexPath& from,
                                                   const ui::IndexPath& to) {
    lists_.move(from, to);
    // A move removes every occurrence of the identifier from its source list, so a favorite stored
    // twice shortens the section by more than the one row the table saw leave.
    table.reloadData();
}

}  // namespace settings::editors
