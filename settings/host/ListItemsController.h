// The choice-list page: one row per choice of the row that opened it, the
// current choice checked; a tap stores the chosen value through that row's
// write operation and moves the check.
#pragma once

#include "settings/host/ListController.h"

namespace settings::host {

class PSListItemsController : public PSListController {
public:
    const char* className() const override { return "PSListItemsController"; }
    void didSelectRowAtIndexPath(ui::TableView& table, const ui::IndexPath& indexPath) override;

protected:
    std::vector<PSSpecifier::Ptr> loadSpecifiers() override;
};

// The cell class of the choices, "PSListItemCell".
void registerListItemCell();

// The value the choice row stands at: its read operation's, else its `default`.
runtime::Value currentChoice(PSSpecifier& choiceRow);

}  // namespace settings::host
