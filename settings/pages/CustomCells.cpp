/*
 * Hands the settings host a factory for each of the bundle's row classes and registers its
 * choice-list page, each under a name and the name of its base.
 */
#include "settings/pages/CustomCells.h"

#include "settings/host/CellClasses.h"
#include "settings/host/PageClasses.h"
#include "settings/pages/ColoredCell.h"
#include "settings/pages/OrreryListController.h"
#include "settings/pages/OrrerySwitch.h"
#include "settings/pages/StepperCell.h"

namespace settings::pages {

namespace {

template <class Cell>
void registerCell(const char* name, const char* base = "PSTableCell") {
    // The lambda captures nothing: Cell comes from the template argument, and must be
    // constructible from style, reuse identifier and row.
    host::registerCellClass(
        name,
        [](ui::TableViewCellStyle style, std::string reuse, host::PSSpecifier::Ptr row) -> host::PSTableCell::Ptr {
            return std::make_shared<Cell>(style, std::move(reuse), std::move(row));
        },
        base);
}

}  // namespace

void registerCustomCells() {
    // PSOrrerySwitch derives from PSSwitchTableCell, so it names that base instead of taking the
    // default.
    registerCell<PSOrrerySwitch>("PSOrrerySwitch", "PSSwitchTableCell");
    registerCell<PSStepperCell>("PSStepperCell");
    registerCell<PSColoredCell>("PSColoredCell");
    host::registerPageClass<OrreryListController>("OrreryListController", "PSListItemsController");
}

}  // namespace settings::pages
