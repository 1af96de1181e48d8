/*
 * Lists the hold actions in a table that stays in editing mode, so that rows can be dragged and
 * still be tapped. The order lives in actions_: codeAt turns an index path into an action code,
 * and holdActionRow turns that code into the title and image shown. A drag passes through canMove,
 * then moveTarget, then move, after which a reload asks for the rows again. Each cell carries its
 * code in its tag, and a selection reads it back from there.
 */
#include "settings/editors/OrreryHoldController.h"

#include "platform/ui/NavigationController.h"
#include "settings/editors/EditorCells.h"
#include "settings/editors/OrreryBadgeController.h"
#include "settings/editors/OrreryFavoritesController.h"
#include "settings/host/Bundle.h"

namespace settings::editors {

namespace {

constexpr const char* kDisabledFooter =
    "You can select some cells to configure their settings such as the favorite applications, etc...";

// A null action gives a blank row. Text, image and accessory are set in either case, because a
// dequeued cell may still show the row it served before.
void showAction(ui::TableViewCell& cell, const HoldActionRow* action) {
    cell.setAccessoryType(ui::TableViewCellAccessoryType::none);
    cell.textLabel().setText(action ? std::string(action->title) : "");
    cell.imageView().setImage(
        action ? ui::Image::imageWithContentsOfFile(host::bundleResourcePath(action->image, "")) : nullptr);
    if (action && action->code != 0) cell.setAccessoryType(ui::TableViewCellAccessoryType::disclosureIndicator);
    // Code 0 gets neither the disclosure indicator nor a highlight when tapped. A blank row has no
    // indicator either, but keeps the default style.
    cell.setSelectionStyle(action && action->code == 0 ? ui::TableViewCellSelectionStyle::none
                                                       : ui::TableViewCellSelectionStyle::defaultStyle);
}

}  // namespace

std::shared_ptr<OrreryHoldController> OrreryHoldController::make(std::optional<ui::Size> contentSize) {
    auto page = std::make_shared<OrreryHoldController>(contentSize);
    const ui::TableView::Ptr& table = page->table();
    // Editing mode brings up the reorder handles. A table in that mode ignores taps unless
    // selection during editing is allowed, and didSelectRowAtIndexPath depends on those taps.
    table->setEditing(true, false);
    table->setAllowsSelectionDuringEditing(true);
    return page;
}

OrreryHoldController::OrreryHoldController(std::optional<ui::Size> contentSize) : EditorPage(contentSize) {
    setTitle("Hold Actions");
}

std::int64_t OrreryHoldController::numberOfRowsInSection(ui::TableView&, std::int64_t section) {
    // Runs whenever the table counts its rows, so a reload applies the inset again.
    applyContentInset();
    return actions_.rowCount(section);
}

ui::TableViewCell::Ptr OrreryHoldController::cellForRowAtIndexPath(ui::TableView& table,
                                                                   const ui::IndexPath& indexPath) {
    auto cell = dequeueCell<OrreryHoldAppCell>(table);
    const std::optional<std::int64_t> code = actions_.codeAt(indexPath);
    // -1 marks a row without a code; 0 would not do, since showAction treats it as the code of an
    // action.
    cell->setTag(code.value_or(-1));
    cell->setShowsReorderControl(HoldActions::canMove(indexPath));
    showAction(*cell, code ? holdActionRow(*code) : nullptr);
    return cell;
}

std::string OrreryHoldController::titleForHeaderInSection(ui::TableView&, std::int64_t section) {
    return section == 0 ? "Enabled Actions" : "Disabled Actions";
}

std::string OrreryHoldController::titleForFooterInSection(ui::TableView&, std::int64_t section) {
    return section == 1 ? kDisabledFooter : "";
}

bool OrreryHoldController::canMoveRowAtIndexPath(ui::TableView&, const ui::IndexPath& indexPath) {
    return HoldActions::canMove(indexPath);
}

ui::IndexPath OrreryHoldController::targetIndexPathForMoveFromRowAtIndexPath(ui::TableView&,
                                                                             const ui::IndexPath& source,
                                                                             const ui::IndexPath& proposed) {
    return HoldActions::moveTarget(source, proposed);
}

void OrreryHoldController::moveRowAtIndexPath(ui::TableView& table, const ui::IndexPath& from,
                                              const ui::IndexPath& to) {
    actions_.move(from, to);
    // The cells and their tags have to follow actions_ after the move, so the table asks for them
    // again instead of relying on the drop position.
    table.reloadData();
}

void OrreryHoldController::didSelectRowAtIndexPath(ui::TableView& table, const ui::IndexPath& indexPath) {
    table.deselectRowAtIndexPath(indexPath, true);
    // A row without a cell on screen yields null here, and the selection then ends without opening
    // anything.
    ui::TableViewCell* cell = table.cellForRowAtIndexPath(indexPath);
    const HoldActionRow* action = cell ? holdActionRow(cell->tag()) : nullptr;
    ui::NavigationController* navigation = navigationController();
    if (!action || !navigation) return;
    if (action->opens == HoldActionRow::Opens::favorites)
        navigation->pushViewController(OrreryFavoritesController::make(view()->frame().size), true);
    else if (action->opens == HoldActionRow::Opens::badgeSettings)
        navigation->pushViewController(std::make_shared<OrreryBadgeController>(), true);
}

}  // namespace settings::editors
