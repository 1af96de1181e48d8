/*
 * Describes a settings page as JSON, read from its live table and data source. An EditorPage is
 * described whole by pageState, while for a PSListController the host's own dump is parsed and
 * extended. Both paths meet in tableState, which goes down through the sections to the single
 * rows. Rows are read from their cells, so a row that is off screen has its cell supplied by the
 * data source first.
 */
#include "settings/editors/TableDebugState.h"

#include "platform/ui/ActivityIndicatorView.h"
#include "settings/editors/EditorPage.h"
#include "settings/host/DebugState.h"

#include <nlohmann/json.hpp>

namespace settings::editors {

namespace {

using Json = nlohmann::ordered_json;

// Appended, not looked up: ordered_json finds keys linearly.
void add(Json& object, const char* key, Json value) {
    // A key added twice would appear twice in the output, so a caller must add it once. get_ref
    // throws when the value is not an object, which is why the callers start from Json::object().
    object.get_ref<Json::object_t&>().emplace_back(key, std::move(value));
}

std::string accessoryName(const ui::TableViewCell& cell) {
    // An accessory view takes precedence over the accessory type, as it does when a table cell is
    // drawn. A view other than a spinner is reported by its class name.
    if (const ui::View::Ptr& view = cell.accessoryView()) {
        auto* spinner = dynamic_cast<const ui::ActivityIndicatorView*>(view.get());
        if (!spinner) return view->className();
        return spinner->isAnimating() ? "activityIndicator" : "activityIndicatorStopped";
    }
    switch (cell.accessoryType()) {
        case ui::TableViewCellAccessoryType::disclosureIndicator: return "disclosureIndicator";
        case ui::TableViewCellAccessoryType::detailDisclosureButton: return "detailDisclosureButton";
        case ui::TableViewCellAccessoryType::checkmark: return "checkmark";
        // Leaves the switch for the shared return below, which also covers a value outside the
        // listed ones.
        case ui::TableViewCellAccessoryType::none: break;
    }
    return "none";
}

const char* editingStyleName(ui::TableViewCellEditingStyle style) {
    switch (style) {
        case ui::TableViewCellEditingStyle::remove: return "delete";
        case ui::TableViewCellEditingStyle::insert: return "insert";
        case ui::TableViewCellEditingStyle::none: break;
    }
    return "none";
}

// The cell on screen for the row, else the one the data source would show.
ui::TableViewCell::Ptr cellFor(ui::TableView& table, const ui::IndexPath& path) {
    // The table returns a bare pointer; self() turns it into a shared one, which keeps the cell
    // alive while it is being described.
    if (ui::TableViewCell* shown = table.cellForRowAtIndexPath(path))
        return std::static_pointer_cast<ui::TableViewCell>(shown->self());
    return table.dataSource()->cellForRowAtIndexPath(table, path);
}

// What the row offers in editing mode, as its data source and delegate say.
Json rowState(ui::TableView& table, const ui::IndexPath& path) {
    ui::TableViewDataSource& source = *table.dataSource();
    const ui::TableViewCell::Ptr cell = cellFor(table, path);
    // Outside editing mode this is false whatever the data source allows, so the row then reports
    // the style "none" and no reorder control.
    const bool editable = table.isEditing() && source.canEditRowAtIndexPath(table, path);
    const auto style = editable && table.delegate() ? table.delegate()->editingStyleForRowAtIndexPath(table, path)
                                                    : ui::TableViewCellEditingStyle::none;
    Json row = Json::object();
    add(row, "text", cell->textLabel().text());
    add(row, "image", cell->imageView().image() != nullptr);
    add(row, "accessory", accessoryName(*cell));
    add(row, "editingStyle", editingStyleName(style));
    // Three things must agree: the row is editable, the data source lets it move, and the cell
    // itself shows the control.
    add(row, "reorderControl", editable && source.canMoveRowAtIndexPath(table, path) && cell->showsReorderControl());
    add(row, "tag", cell->tag());
    return row;
}

Json sectionState(ui::TableView& table, std::int64_t section) {
    ui::TableViewDataSource& source = *table.dataSource();
    Json rows = Json::array();
    for (std::int64_t r = 0; r < source.numberOfRowsInSection(table, section); ++r)
        rows.push_back(rowState(table, {section, r}));
    Json state = Json::object();
    add(state, "header", source.titleForHeaderInSection(table, section));
    add(state, "footer", source.titleForFooterInSection(table, section));
    add(state, "rows", std::move(rows));
    return state;
}

Json tableState(ui::TableView& table, std::optional<bool> navigationSwitch) {
    Json sections = Json::array();
    // sectionState and rowState use the data source without checking it, so a table that has none
    // must stop here; its "sections" is then an empty array.
    if (table.dataSource())
        for (std::int64_t s = 0; s < table.dataSource()->numberOfSectionsInTableView(table); ++s)
            sections.push_back(sectionState(table, s));
    Json state = Json::object();
    add(state, "editing", table.isEditing());
    add(state, "switch", navigationSwitch ? Json(*navigationSwitch) : Json(nullptr));
    add(state, "sections", std::move(sections));
    return state;
}

// An editor page's own sections and rows, in the form every page gives them.
Json pageState(EditorPage& page) {
    ui::TableView& table = *page.table();
    // Rows go into one flat list beside the sections, each naming its section. Sections of 2 and 1
    // rows give the pairs 0/0, 0/1 and 1/0. The "table" part added at the end nests its rows
    // inside the sections instead.
    Json sections = Json::array(), rows = Json::array();
    for (std::int64_t s = 0; s < page.numberOfSectionsInTableView(table); ++s) {
        Json section = Json::object();
        add(section, "header", page.titleForHeaderInSection(table, s));
        add(section, "footer", page.titleForFooterInSection(table, s));
        add(section, "footerAlignment", "left");
        sections.push_back(std::move(section));
        for (std::int64_t r = 0; r < page.numberOfRowsInSection(table, s); ++r) {
            Json row = Json::object();
            add(row, "section", s);
            add(row, "row", r);
            add(row, "title", cellFor(table, {s, r})->textLabel().text());
            add(row, "height", page.heightForRowAtIndexPath(table, {s, r}));
            rows.push_back(std::move(row));
        }
    }
    Json state = Json::object();
    add(state, "class", page.className());
    add(state, "title", page.navigationTitle());
    add(state, "sections", std::move(sections));
    add(state, "rows", std::move(rows));
    add(state, "table", tableState(table, page.navigationSwitchState()));
    return state;
}

}  // namespace

// Returns an empty value for an object that is neither an editor page nor a list controller. The
// arguments are not used.
runtime::Value editorDebugState(const runtime::ObjectPtr& self, const runtime::Args&) {
    Json state;
    if (auto editor = std::dynamic_pointer_cast<EditorPage>(self)) {
        state = pageState(*editor);
    } else if (auto list = std::dynamic_pointer_cast<host::PSListController>(self)) {
        // With exceptions turned off, malformed text gives a discarded value instead of a throw.
        // That value is not an object, so the next line catches it along with other non-object
        // roots.
        state = Json::parse(host::debugState(*list), nullptr, false);
        if (!state.is_object()) return {};
        add(state, "table", tableState(*list->table(), std::nullopt));
    } else {
        return {};
    }
    // An indent of -1 puts everything on one line. The replace handler substitutes invalid UTF-8
    // in titles or texts, where the default handler would throw.
    return state.dump(-1, ' ', false, Json::error_handler_t::replace);
}

}  // namespace settings::editors
