/*
 * Builds a page of choices from the values and titles of the row that opened it, and keeps no
 * selection of its own. Each choice's read operation compares its value with the opening row's
 * current one, and its cell draws the answer as a checkmark. A tap writes through the opening row
 * and reloads the table, which makes the cells ask again.
 */
#include "settings/host/ListItemsController.h"

#include "settings/host/CellClasses.h"
#include "settings/host/ValueBridge.h"

namespace settings::host {

namespace {

// A choice: checked while its value is the list row's current one.
class PSListItemCell : public PSTableCell {
public:
    using PSTableCell::PSTableCell;
    const char* className() const override { return "PSListItemCell"; }
    void refreshCellContents() override {
        PSTableCell::refreshCellContents();
        // Set after the base refresh, so the checkmark has the last word; a value that does not
        // read as true shows none.
        setAccessoryType(booleanOf(currentValue()).value_or(false) ? ui::TableViewCellAccessoryType::checkmark
                                                 : ui::TableViewCellAccessoryType::none);
    }
    std::string displayedValue() const override { return booleanOf(currentValue()).value_or(false) ? "checked" : ""; }
};

}  // namespace

void registerListItemCell() {
    registerCellClass("PSListItemCell", [](ui::TableViewCellStyle style, std::string reuse, PSSpecifier::Ptr row) {
        return std::make_shared<PSListItemCell>(style, std::move(reuse), std::move(row));
    });
}

runtime::Value currentChoice(PSSpecifier& choiceRow) {
    runtime::Value value = choiceRow.performGetter();
    return value.isNil() ? choiceRow.propertyForKey("default") : value;
}

std::vector<PSSpecifier::Ptr> PSListItemsController::loadSpecifiers() {
    std::vector<PSSpecifier::Ptr> rows{PSSpecifier::groupSpecifierNamed("")};
    PSSpecifier::Ptr owner = specifier();
    // Without an opening row the page is just one untitled, empty group.
    if (!owner) return rows;
    const auto& values = owner->values();
    const auto& titles = owner->titles();
    for (std::size_t i = 0; i < values.size(); ++i) {
        auto isChosen = [owner](PSSpecifier& item) {
            // Comparing texts lets a stored integer 3 match a choice given as "3".
            return runtime::Value(valueText(currentChoice(*owner)) == valueText(item.propertyForKey("value")));
        };
        // A value beyond the end of the titles shows its own text. The write operation is left
        // empty because a tap stores through the opening row.
        auto item = PSSpecifier::preferenceSpecifierNamed(i < titles.size() ? titles[i] : valueText(values[i]),
                                                          shared_from_this(), {}, isChosen, "", PSCellType::Button);
        item->setProperty(values[i], "value");
        item->setProperty("PSListItemCell", "cellClass");
        rows.push_back(item);
    }
    return rows;
}

void PSListItemsController::didSelectRowAtIndexPath(ui::TableView& table, const ui::IndexPath& indexPath) {
    PSSpecifier::Ptr item = specifierAtIndexPath(indexPath);
    if (!item || !specifier()) return;
    table.deselectRowAtIndexPath(indexPath, true);
    // Must come before the reload, since the cells read the stored value again to place the check.
    specifier()->performSetter(item->propertyForKey("value"));
    table.reloadData();
}

}  // namespace settings::host
