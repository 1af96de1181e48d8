/*
 * Turns a flat list of row descriptions into the sections of a grouped table and answers the
 * table's questions from them. The rows are loaded on first use; the groups are a cache derived
 * from them, rebuilt after a load, an insertion or a removal. Index paths count rows within
 * groups, and group rows have none, since they become headers. Cells and taps are resolved back to
 * a row, whose properties decide its height, the preferences it reads and the page it opens. Code
 * that changes the row list must drop the cached groups before looking up an index path.
 */
#include "settings/host/ListController.h"

#include "platform/ui/NavigationController.h"
#include "settings/host/CellClasses.h"
#include "settings/host/PreferencesFile.h"
#include "settings/host/ValueBridge.h"

#include <algorithm>

namespace settings::host {

const std::vector<PSSpecifier::Ptr>& PSListController::specifiers() {
    if (!loaded_) {
        // Set before the load, so a loadSpecifiers() that asks for the rows itself gets the
        // present list instead of recursing without end.
        loaded_ = true;
        specifiers_ = loadSpecifiers();
        rowsChanged();
    }
    return specifiers_;
}

void PSListController::setSpecifier(PSSpecifier::Ptr specifier) {
    if (specifier && title().empty()) setTitle(specifier->name());
    PSController::setSpecifier(std::move(specifier));
}

// Rows [A, G1, B, C, G2], with G1 and G2 group rows, give three sections: no header with A, G1
// with B and C, and G2 with no rows.
const std::vector<PSListController::Group>& PSListController::groups() {
    if (groupsValid_ && loaded_) return groups_;
    const auto& rows = specifiers();
    groups_.clear();
    for (const PSSpecifier::Ptr& row : rows) {
        if (row->cellType() == PSCellType::Group)
            groups_.push_back({row, {}});
        else if (groups_.empty())
            groups_.push_back({nullptr, {row}});
        else
            groups_.back().rows.push_back(row);
    }
    groupsValid_ = true;
    return groups_;
}

const ui::TableView::Ptr& PSListController::table() {
    // Asking for the view makes loadView() run if it has not yet, which fills table_.
    view();
    return table_;
}

void PSListController::loadView() {
    table_ = ui::TableView::make({0, 0, 320, 480}, ui::TableViewStyle::grouped);
    table_->setAutoresizingMask(ui::Autoresizing::FlexibleWidth | ui::Autoresizing::FlexibleHeight);
    table_->setDataSource(this);
    table_->setDelegate(this);
    setView(table_);
}

// Clearing the flag makes specifiers() load again and invalidate the groups, so the table reloads
// from the new rows. Before the view exists only the rows are renewed.
void PSListController::reloadSpecifiers() {
    loaded_ = false;
    specifiers();
    if (table_) table_->reloadData();
}

void PSListController::reloadSpecifier(const PSSpecifier::Ptr& specifier, bool animated) {
    // Group rows have no index path, so for them, as for rows not on the page, nothing is
    // reloaded.
    auto path = indexPathForSpecifier(specifier);
    if (!path || !table_) return;
    table_->reloadRowsAtIndexPaths({*path}, animated);
}

void PSListController::insertSpecifier(const PSSpecifier::Ptr& specifier, const PSSpecifier::Ptr& after, bool animated) {
    // Makes sure the rows are loaded first; otherwise a later first load would replace the
    // inserted row.
    specifiers();
    auto it = std::find(specifiers_.begin(), specifiers_.end(), after);
    specifiers_.insert(it == specifiers_.end() ? it : it + 1, specifier);
    rowsChanged();
    if (!table_) return;
    // The path is looked up after the insertion, because the table wants the row's new position.
    if (auto path = indexPathForSpecifier(specifier))
        table_->insertRowsAtIndexPaths({*path}, animated);
    else
        table_->reloadData();  // a group row changes the sections
}

void PSListController::removeSpecifier(const PSSpecifier::Ptr& specifier, bool animated) {
    specifiers();
    auto it = std::find(specifiers_.begin(), specifiers_.end(), specifier);
    if (it == specifiers_.end()) return;
    // Taken while the row is still in the list; after the erase it could no longer be found.
    const auto path = indexPathForSpecifier(specifier);
    specifiers_.erase(it);
    rowsChanged();
    if (!table_) return;
    if (path)
        table_->deleteRowsAtIndexPaths({*path}, animated);
    else
        table_->reloadData();
}

// Counts in the flat list: in [G1, B, G2, C], C has index 3, although its index path is section 1,
// row 0.
std::int64_t PSListController::indexOfSpecifier(const PSSpecifier::Ptr& specifier) {
    const auto& rows = specifiers();
    auto it = std::find(rows.begin(), rows.end(), specifier);
    return it == rows.end() ? NSNotFound : static_cast<std::int64_t>(it - rows.begin());
}

std::vector<PSSpecifier::Ptr> PSListController::specifiersInGroup(std::int64_t group) {
    const auto& all = groups();
    if (group < 0 || group >= static_cast<std::int64_t>(all.size())) return {};
    std::vector<PSSpecifier::Ptr> rows;
    // The leading section may have no group row, and then the result starts with its first
    // ordinary row.
    if (all[group].header) rows.push_back(all[group].header);
    rows.insert(rows.end(), all[group].rows.begin(), all[group].rows.end());
    return rows;
}

PSSpecifier::Ptr PSListController::specifierAtIndexPath(const ui::IndexPath& indexPath) {
    const auto& all = groups();
    // Both parts of the path are checked against the current groups, so a stale or negative index
    // gives null and callers need to test just that.
    if (indexPath.section < 0 || indexPath.section >= static_cast<std::int64_t>(all.size())) return nullptr;
    const auto& rows = all[indexPath.section].rows;
    if (indexPath.row < 0 || indexPath.row >= static_cast<std::int64_t>(rows.size())) return nullptr;
    return rows[indexPath.row];
}

// Rows are compared by pointer, so a different description with the same title does not match.
std::optional<ui::IndexPath> PSListController::indexPathForSpecifier(const PSSpecifier::Ptr& specifier) {
    const auto& all = groups();
    for (std::size_t section = 0; section < all.size(); ++section) {
        const auto& rows = all[section].rows;
        if (auto it = std::find(rows.begin(), rows.end(), specifier); it != rows.end())
            return ui::IndexPath{static_cast<std::int64_t>(section), static_cast<std::int64_t>(it - rows.begin())};
    }
    return std::nullopt;
}

const PSSpecifier* PSListController::groupRow(std::int64_t section) {
    const auto& all = groups();
    if (section < 0 || section >= static_cast<std::int64_t>(all.size())) return nullptr;
    return all[section].header.get();
}

std::int64_t PSListController::numberOfSectionsInTableView(ui::TableView&) {
    return static_cast<std::int64_t>(groups().size());
}

std::int64_t PSListController::numberOfRowsInSection(ui::TableView&, std::int64_t section) {
    const auto& all = groups();
    if (section < 0 || section >= static_cast<std::int64_t>(all.size())) return 0;
    return static_cast<std::int64_t>(all[section].rows.size());
}

ui::TableViewCell::Ptr PSListController::cellForRowAtIndexPath(ui::TableView& table, const ui::IndexPath& indexPath) {
    PSSpecifier::Ptr row = specifierAtIndexPath(indexPath);
    if (!row) return ui::TableViewCell::make();
    // The identifier covers class and kind, so a reused cell suits the row and needs only its new
    // description. With no cell to reuse, or one that is not a PSTableCell, a new one is made.
    if (auto reused = std::dynamic_pointer_cast<PSTableCell>(table.dequeueReusableCellWithIdentifier(reuseIdentifierFor(*row)))) {
        reused->setSpecifier(row);
        return reused;
    }
    return makeCell(row);
}

std::string PSListController::titleForHeaderInSection(ui::TableView&, std::int64_t section) {
    const PSSpecifier* group = groupRow(section);
    return group ? group->name() : "";
}

std::string PSListController::titleForFooterInSection(ui::TableView&, std::int64_t section) {
    const PSSpecifier* group = groupRow(section);
    return group ? textProperty(*group, "footerText").value_or("") : "";
}

ui::TextAlignment PSListController::alignmentForFooterInSection(ui::TableView&, std::int64_t section) {
    const PSSpecifier* group = groupRow(section);
    // An absent property compares unequal to both numbers below, so it ends up left-aligned, as
    // does a number other than 1 or 2.
    const auto alignment = group ? numberProperty(*group, "footerAlignment") : std::nullopt;
    if (alignment == 1.0) return ui::TextAlignment::center;
    if (alignment == 2.0) return ui::TextAlignment::right;
    return ui::TextAlignment::left;
}

double PSListController::heightForRowAtIndexPath(ui::TableView& table, const ui::IndexPath& indexPath) {
    PSSpecifier::Ptr row = specifierAtIndexPath(indexPath);
    const auto height = row ? numberProperty(*row, "height") : std::nullopt;
    // Zero and negative heights count as not given and fall back to the table's own row height.
    return height && *height > 0 ? *height : table.rowHeight();
}

// The result is nil when the row lacks a text `defaults` or `key`, when the file gives no
// dictionary, or when the key is not stored. Callers can then apply their own default, as
// currentChoice() does.
runtime::Value PSListController::readPrefValue(PSSpecifier& row) {
    const auto defaults = textProperty(row, "defaults");
    const auto key = textProperty(row, "key");
    const auto preferences = defaults && key ? readPreferences(*defaults) : std::nullopt;
    if (!preferences) return {};
    auto it = preferences->find(*key);
    return it == preferences->end() ? runtime::Value() : runtimeValue(it->second);
}

void PSListController::setPrefValue(const runtime::Value& value, PSSpecifier& row) {
    const auto defaults = textProperty(row, "defaults");
    const auto key = textProperty(row, "key");
    const auto stored = plistValue(value);
    // A value without a property list form is not written, and the stored one stays.
    if (!defaults || !key || !stored) return;
    updatePreferences(*defaults, *key, *stored);
}

// The page owns its rows, so the rows reach it without keeping it alive.
PSSpecifier::Getter PSListController::pageGetter() {
    // The call goes through the virtual readPrefValue(), so a page that overrides it changes what
    // its rows read. Once the page is gone the row reads nil.
    return [page = weak_from_this()](PSSpecifier& row) {
        auto self = std::dynamic_pointer_cast<PSListController>(page.lock());
        return self ? self->readPrefValue(row) : runtime::Value();
    };
}

PSSpecifier::Setter PSListController::pageSetter() {
    return [page = weak_from_this()](const runtime::Value& value, PSSpecifier& row) {
        // After the page is gone a write is dropped.
        if (auto self = std::dynamic_pointer_cast<PSListController>(page.lock())) self->setPrefValue(value, row);
    };
}

void PSListController::openDetail(const PSSpecifier::Ptr& row) {
    std::string className = row->detailControllerClass();
    // A choice-list row needs no `detail`: the stock choice page stands in. A link row without one
    // opens nothing.
    if (className.empty() && row->cellType() == PSCellType::ListItem) className = "PSListItemsController";
    if (className.empty()) return;
    // The class is looked up by name at run time and asked for an instance; a result that is not a
    // view controller ends the method below.
    auto page = runtime::sendClass(className, "new").as<ui::ViewController>();
    ui::NavigationController* navigation = navigationController();
    if (!page || !navigation) return;
    // The row is handed over before the push, so the page has it by the time its view and rows are
    // built.
    if (auto controller = std::dynamic_pointer_cast<PSController>(page)) controller->setSpecifier(row);
    navigation->pushViewController(page, true);
}

void PSListController::didSelectRowAtIndexPath(ui::TableView&, const ui::IndexPath& indexPath) {
    PSSpecifier::Ptr row = specifierAtIndexPath(indexPath);
    // A disabled row ignores taps, whatever its kind.
    if (!row || !isEnabled(*row)) return;
    switch (row->cellType()) {
        case PSCellType::Link:
        case PSCellType::ListItem: openDetail(row); break;
        case PSCellType::Button: row->performButtonAction(); break;
        default: break;
    }
}

}  // namespace settings::host
