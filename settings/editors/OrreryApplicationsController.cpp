/*
 * Shows the enabled and disabled lists in an editable table and turns the table's edits into calls
 * on those lists. Until the lists are cached, each section shows one loading row; cacheData then
 * fills the lists and reloads. Deletes, inserts and drags arrive through the table callbacks,
 * change the lists and are followed by a reload. Row numbers are used directly as list positions,
 * so the table has to be reloaded after each change to the lists.
 */
#include "settings/editors/OrreryApplicationsController.h"

#include "settings/editors/DisableTableView.h"
#include "settings/editors/EditorCells.h"
#include "settings/pages/PageTheme.h"

namespace settings::editors {

namespace {

constexpr const char* kTitle = "Enabled Applications";
constexpr const char* kEnabledFooter =
    "Drag the enabled cells' reorder controls to reorder them as you wish. Any changes will inflict upon the dock "
    "immediately.";
constexpr const char* kUnknownApplication = "Unknown";

}  // namespace

std::shared_ptr<OrreryApplicationsController> OrreryApplicationsController::make(std::optional<ui::Size> contentSize) {
    auto page = std::make_shared<OrreryApplicationsController>(contentSize);
    // Done after construction, when overrides such as makeTable and cacheData are in effect; a
    // virtual call made from the EditorPage constructor would not reach them.
    page->view();
    page->scheduleCaching();
    return page;
}

OrreryApplicationsController::OrreryApplicationsController(std::optional<ui::Size> contentSize)
    : EditorPage(contentSize),
      hiddenAppsSwitch_(ui::Switch::make({0, 0, ui::Switch::size.width, ui::Switch::size.height})) {
    setTitle(kTitle);
    hiddenAppsSwitch_->setOnTintColor(pages::kAccentColor);
    // Captures a plain `this`: the page holds the switch, so a shared pointer to the page in here
    // would keep both alive for good.
    hiddenAppsSwitch_->addTarget(ui::ControlEvent::ValueChanged, [this](ui::Control&) { switchFlipped(); });
    navigationItem().setRightBarButtonItem(ui::BarButtonItem::make(hiddenAppsSwitch_));
}

ui::TableView::Ptr OrreryApplicationsController::makeTable(ui::Rect frame) {
    return std::make_shared<DisableTableView>(frame, ui::TableViewStyle::grouped);
}

void OrreryApplicationsController::cacheData() {
    lists_.cacheData();
    showLists();
}

void OrreryApplicationsController::switchFlipped() {
    lists_.showHiddenApps(hiddenAppsSwitch_->isOn());
    showLists();
}

void OrreryApplicationsController::showLists() {
    table()->setEditing(true, false);
    table()->reloadData();
}

std::int64_t OrreryApplicationsController::numberOfRowsInSection(ui::TableView&, std::int64_t section) {
    applyContentInset();
    if (!lists_.didCacheData()) return 1;
    return static_cast<std::int64_t>(section == 0 ? lists_.enabledApps().size() : lists_.disabledApps().size());
}

ui::TableViewCell::Ptr OrreryApplicationsController::cellForRowAtIndexPath(ui::TableView& table,
                                                                           const ui::IndexPath& indexPath) {
    auto cell = dequeueCell<OrreryEnabledAppCell>(table);
    if (!lists_.didCacheData()) {
        showLoading(*cell,
                    indexPath.section == 0 ? "Loading Enabled Applications..." : "Loading Disabled Applications...");
        return cell;
    }
    const std::string* identifier = lists_.identifierAt(indexPath);
    // An enabled identifier without an entry still gets its row, with no icon and the fallback
    // name. Leaving it out would put the rows after it out of step with their list positions.
    const ApplicationEntry* entry = identifier ? lists_.entryFor(*identifier) : nullptr;
    showApplication(*cell, entry ? entry->icon : nullptr, entry ? entry->name : kUnknownApplication);
    return cell;
}

std::string OrreryApplicationsController::titleForHeaderInSection(ui::TableView&, std::int64_t section) {
    if (section != 0) return "Disabled Applications";
    // The count comes from the list read at construction, so the header can show it while the
    // section still has its loading row.
    return "Enabled Applications - " + std::to_string(lists_.enabledApps().size());
}

std::string OrreryApplicationsController::titleForFooterInSection(ui::TableView&, std::int64_t section) {
    return section == 0 ? kEnabledFooter : "";
}

ui::TableViewCellEditingStyle OrreryApplicationsController::editingStyleForRowAtIndexPath(
    ui::TableView&, const ui::IndexPath& indexPath) {
    // The switch can be flipped before the lists are cached, and showLists turns editing on then
    // too. The loading rows must still offer no delete or insert control, as they stand for no
    // application.
    if (!lists_.didCacheData()) return ui::TableViewCellEditingStyle::none;
    return indexPath.section == 0 ? ui::TableViewCellEditingStyle::remove : ui::TableViewCellEditingStyle::insert;
}

void OrreryApplicationsController::commitEditingStyle(ui::TableView& table, ui::TableViewCellEditingStyle style,
                                                      const ui::IndexPath& indexPath) {
    if (!lists_.didCacheData()) return;
    if (style == ui::TableViewCellEditingStyle::remove && indexPath.section == 0) lists_.disable(indexPath.row);
    if (style == ui::TableViewCellEditingStyle::insert && indexPath.section == 1) lists_.enable(indexPath.row);
    // One edit changes both sections and the count in the header, and a disabled application goes
    // to its place by name, so the whole table is read again.
    table.reloadData();
}

ui::IndexPath OrreryApplicationsController::targetIndexPathForMoveFromRowAtIndexPath(ui::TableView&,
                                                                                     const ui::IndexPath& source,
                                                                                     const ui::IndexPath& proposed) {
    return EnabledApplications::moveTarget(source, proposed);
}

void OrreryApplicationsController::moveRowAtIndexPath(ui::TableView& table, const ui::IndexPath& from,
                                                      const ui::IndexPath& to) {
    lists_.move(from, to);
    table.reloadData();
}

}  // namespace settings::editors
