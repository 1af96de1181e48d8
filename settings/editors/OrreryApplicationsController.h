// The enabled-applications editor: which installed applications the dock
// shows, and in which order. Section 0 holds the enabled applications (delete
// to disable, drag to reorder), section 1 the others by name (insert to
// enable at the end). The navigation bar's switch offers the hidden system
// services too. Every change is written at once and the dock told.
#pragma once

#include "platform/ui/Switch.h"
#include "settings/editors/EditorPage.h"
#include "settings/editors/EnabledApplications.h"

namespace settings::editors {

class OrreryApplicationsController : public EditorPage {
public:
    // The page, its view made, the directory query due in 0.2 seconds.
    static std::shared_ptr<OrreryApplicationsController> make(std::optional<ui::Size> contentSize = std::nullopt);
    explicit OrreryApplicationsController(std::optional<ui::Size> contentSize);
    const char* className() const override { return "OrreryApplicationsController"; }

    const EnabledApplications& lists() const { return lists_; }
    const ui::Switch::Ptr& hiddenAppsSwitch() const { return hiddenAppsSwitch_; }
    std::optional<bool> navigationSwitchState() const override { return hiddenAppsSwitch_->isOn(); }

    std::int64_t numberOfRowsInSection(ui::TableView& table, std::int64_t section) override;
    ui::TableViewCell::Ptr cellForRowAtIndexPath(ui::TableView& table, const ui::IndexPath& indexPath) override;
    std::string titleForHeaderInSection(ui::TableView&, std::int64_t section) override;
    std::string titleForFooterInSection(ui::TableView&, std::int64_t section) override;
    ui::TableViewCellEditingStyle editingStyleForRowAtIndexPath(ui::TableView&,
                                                                const ui::IndexPath& indexPath) override;
    void commitEditingStyle(ui::TableView& table, ui::TableViewCellEditingStyle style,
                            const ui::IndexPath& indexPath) override;
    ui::IndexPath targetIndexPathForMoveFromRowAtIndexPath(ui::TableView&, const ui::IndexPath& source,
                                                           const ui::IndexPath& proposed) override;
    void moveRowAtIndexPath(ui::TableView& table, const ui::IndexPath& from, const ui::IndexPath& to) override;

protected:
    ui::TableView::Ptr makeTable(ui::Rect frame) override;
    void cacheData() override;

private:
    void switchFlipped();
    // The lists are ready: editing on, every row shown again.
    void showLists();

    EnabledApplications lists_;
    ui::Switch::Ptr hiddenAppsSwitch_;
};

}  // namespace settings::editors
