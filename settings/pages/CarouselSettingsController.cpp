/*
 * Runs the carousel page's life cycle: it builds the rows from the stored settings with a spinner
 * in second place, then swaps that spinner for the preview when a timer fires. The swap relies on
 * the order that carouselSettingsRows produces, and the lookups here rely on its group titles and
 * keys. The page must be owned by a shared pointer, because building rows and scheduling the timer
 * both call shared_from_this().
 */
#include "settings/pages/CarouselSettingsController.h"

#include "contract/SettingsFile.h"
#include "contract/SettingsKeys.h"
#include "settings/pages/CarouselSettingsRows.h"
#include "settings/pages/PageTheme.h"

#include <algorithm>

namespace settings::pages {

CarouselSettingsController::CarouselSettingsController()
    : differentiatedGroupKeys_(contract::kDifferentiatedKeys.begin(), contract::kDifferentiatedKeys.end()) {
    setTitle("Carousel Settings");
}

std::vector<host::PSSpecifier::Ptr> CarouselSettingsController::loadSpecifiers() {
    auto rows = carouselSettingsRows(*this, contract::readSettings());
    // A reload may come while an earlier timer is still pending; cancelling it leaves one timer
    // for the new rows.
    if (previewTimer_) previewTimer_->invalidate();
    // Held weakly so that a pending timer does not keep a closed page alive.
    std::weak_ptr<host::PSListController> weak = std::static_pointer_cast<host::PSListController>(shared_from_this());
    previewTimer_ = foundation::RunLoop::main().scheduleTimer(kPreviewDelay, false, [weak] {
        if (auto self = std::static_pointer_cast<CarouselSettingsController>(weak.lock())) self->loadPreview();
    });
    return rows;
}

void CarouselSettingsController::loadPreview() {
    if (previewTimer_) previewTimer_->invalidate();
    previewTimer_.reset();
    const auto& rows = specifiers();
    // Once the preview stands in second place this check fails, so a further call changes nothing.
    if (rows.size() < 2 || rows[1]->cellType() != host::PSCellType::Spinner) return;
    // Both pointers are copied because the removal changes the list that `rows` refers to.
    const host::PSSpecifier::Ptr spinner = rows[1];
    const host::PSSpecifier::Ptr first = rows[0];
    removeSpecifier(spinner, true);
    insertSpecifier(previewRow(*this), first, true);
}

bool CarouselSettingsController::isDifferentiated(const std::string& key) const {
    return std::find(differentiatedGroupKeys_.begin(), differentiatedGroupKeys_.end(), key) !=
           differentiatedGroupKeys_.end();
}

std::vector<host::PSSpecifier::Ptr> CarouselSettingsController::differentiatedRows() {
    std::vector<host::PSSpecifier::Ptr> found;
    bool inGroup = false;
    for (const host::PSSpecifier::Ptr& row : specifiers()) {
        if (row->cellType() == host::PSCellType::Group) {
            // The name must match the group title given in carouselSettingsRows; any other group
            // header ends the collection.
            inGroup = row->name() == "Differentiated Settings";
            continue;
        }
        if (inGroup && isDifferentiated(host::textProperty(*row, "key").value_or(""))) found.push_back(row);
    }
    return found;
}

// Finds the owning pointer by address, not by key, and gives null for a row that is not in the
// list.
host::PSSpecifier::Ptr CarouselSettingsController::rowPointer(const host::PSSpecifier& row) {
    const auto& rows = specifiers();
    auto it = std::find_if(rows.begin(), rows.end(), [&](const host::PSSpecifier::Ptr& r) { return r.get() == &row; });
    return it == rows.end() ? nullptr : *it;
}

void CarouselSettingsController::didSelectRowAtIndexPath(ui::TableView& table, const ui::IndexPath& indexPath) {
    table.deselectRowAtIndexPath(indexPath, true);
    PSListController::didSelectRowAtIndexPath(table, indexPath);
}

void CarouselSettingsController::viewWillAppear(bool animated) {
    PSListController::viewWillAppear(animated);
    applyPageTheme(*this);
}

void CarouselSettingsController::viewWillDisappear(bool animated) {
    PSListController::viewWillDisappear(animated);
    clearPageTheme(*this);
}

}  // namespace settings::pages
