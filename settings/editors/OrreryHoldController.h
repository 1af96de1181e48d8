// The hold actions editor: which hold actions a long hold on the dock steps
// through, and in which order. Section 0 holds the enabled actions (the first,
// the resting action, pinned in place), section 1 the others in code order.
// Selecting an action with settings of its own opens them.
#pragma once

#include "settings/editors/EditorPage.h"
#include "settings/editors/HoldActions.h"

namespace settings::editors {

class OrreryHoldController : public EditorPage {
public:
    // The page, its view made and its table editing.
    static std::shared_ptr<OrreryHoldController> make(std::optional<ui::Size> contentSize = std::nullopt);
    explicit OrreryHoldController(std::optional<ui::Size> contentSize);
    const char* className() const override { return "OrreryHoldController"; }

    const HoldActions& actions() const { return actions_; }

    std::int64_t numberOfRowsInSection(ui::TableView& table, std::int64_t section) override;
    ui::TableViewCell::Ptr cellForRowAtIndexPath(ui::TableView& table, const ui::IndexPath& indexPath) override;
    std::string titleForHeaderInSection(ui::TableView&, std::int64_t section) override;
    std::string titleForFooterInSection(ui::TableView&, std::int64_t section) override;
    bool canMoveRowAtIndexPath(ui::TableView&, const ui::IndexPath& indexPath) override;
    ui::TableViewCellEditingStyle editingStyleForRowAtIndexPath(ui::TableView&, const ui::IndexPath&) override {
        return ui::TableViewCellEditingStyle::none;
    }
    ui::IndexPath targetIndexPathForMoveFromRowAtIndexPath(ui::TableView&, const ui::IndexPath& source,
                                                           const ui::IndexPath& proposed) override;
    void moveRowAtIndexPath(ui::TableView& table, const ui::IndexPath& from, const ui::IndexPath& to) override;
    // Opens the favorites editor or the badge page, by the row's code.
    void didSelectRowAtIndexPath(ui::TableView& table, const ui::IndexPath& indexPath) override;

private:
    HoldActions actions_;
};

}  // namespace settings::editors
