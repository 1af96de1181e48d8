/*
 * Builds one JSON object from a live page and returns it as compact text. For a list page it walks
 * the sections and then the rows through the page's own data source and delegate methods, so the
 * text follows the grouping and heights the table is given. Each row takes its value, title colour
 * and alignment from a cell. A page that is not a list gets the same leading keys with empty
 * arrays.
 */
#include "settings/host/DebugState.h"

#include "settings/host/CellClasses.h"

#include <nlohmann/json.hpp>

namespace settings::host {

namespace {

using Json = nlohmann::ordered_json;

// Members are appended to the object's vector: ordered_json looks keys up
// linearly, so building by key would be quadratic.
void add(Json& object, const char* key, Json value) {
    // get_ref needs the value to be an object already, which is why the builders start from
    // Json::object() and not from a null Json.
    object.get_ref<Json::object_t&>().emplace_back(key, std::move(value));
}

Json colour(const ui::Color& c) {
    Json v = Json::object();
    add(v, "r", c.r);
    add(v, "g", c.g);
    add(v, "b", c.b);
    add(v, "a", c.a);
    return v;
}

Json rect(const ui::Rect& r) { return Json::array({r.origin.x, r.origin.y, r.width(), r.height()}); }

// Anything other than center and right is reported as "left".
std::string alignmentName(ui::TextAlignment a) {
    switch (a) {
        case ui::TextAlignment::center: return "center";
        case ui::TextAlignment::right: return "right";
        default: return "left";
    }
}

Json sections(PSListController& page, ui::TableView& table) {
    Json list = Json::array();
    for (std::int64_t s = 0; s < page.numberOfSectionsInTableView(table); ++s) {
        Json section = Json::object();
        add(section, "header", page.titleForHeaderInSection(table, s));
        add(section, "footer", page.titleForFooterInSection(table, s));
        add(section, "footerAlignment", alignmentName(page.alignmentForFooterInSection(table, s)));
        list.push_back(std::move(section));
    }
    return list;
}

// The cell on screen for the row, laid out, or a fresh one drawn the same way
// (not laid out: a dump must not do what a layout pass of a row may do).
PSTableCell::Ptr cellFor(ui::TableView& table, const ui::IndexPath& path, const PSSpecifier::Ptr& row) {
    // The cast gives null both for no cell and for a cell of another class; either way a fresh one
    // is made below.
    if (auto* shown = dynamic_cast<PSTableCell*>(table.cellForRowAtIndexPath(path))) {
        shown->layoutIfNeeded();
        return std::static_pointer_cast<PSTableCell>(shown->self());
    }
    return makeCell(row);
}

Json rowState(PSListController& page, ui::TableView& table, const ui::IndexPath& path) {
    // Used without a null check: the paths come from rows(), which stays within the counts the
    // page reports.
    PSSpecifier::Ptr row = page.specifierAtIndexPath(path);
    PSTableCell::Ptr cell = cellFor(table, path, row);
    Json v = Json::object();
    add(v, "section", path.section);
    add(v, "row", path.row);
    add(v, "kind", static_cast<int>(row->cellType()));
    add(v, "title", row->name());
    add(v, "key", textProperty(*row, "key").value_or(""));
    add(v, "value", cell->displayedValue());
    add(v, "cellClass", cellClassName(*row));
    add(v, "enabled", isEnabled(*row));
    add(v, "height", page.heightForRowAtIndexPath(table, path));
    add(v, "titleColor", colour(cell->titleLabel().textColor()));
    add(v, "align", alignmentName(cell->titleLabel().textAlignment()));
    // Only text properties are copied. The three names left out were written above in resolved
    // form, such as `align` as the label's actual alignment.
    for (const auto& [key, value] : row->properties())
        if (const std::string* text = value.string(); text && key != "key" && key != "align" && key != "cellClass")
            add(v, key.c_str(), *text);
    return v;
}

Json rows(PSListController& page, ui::TableView& table) {
    Json list = Json::array();
    for (std::int64_t s = 0; s < page.numberOfSectionsInTableView(table); ++s)
        for (std::int64_t r = 0; r < page.numberOfRowsInSection(table, s); ++r)
            list.push_back(rowState(page, table, {s, r}));
    return list;
}

Json header(PSListController& page) {
    Json frames = Json::object();
    for (const auto& [name, frame] : page.debugHeaderFrames()) add(frames, name.c_str(), rect(frame));
    return frames;
}

}  // namespace

std::string debugState(PSListController& page) {
    // table() makes the view when there is none yet, so a page that was never shown can be dumped
    // too.
    ui::TableView& table = *page.table();
    Json state = Json::object();
    add(state, "class", page.className());
    add(state, "title", page.navigationTitle());
    add(state, "sections", sections(page, table));
    add(state, "rows", rows(page, table));
    if (!page.debugHeaderFrames().empty()) add(state, "header", header(page));
    // With the replace handler, a title holding invalid UTF-8 gets replacement characters; the
    // default handler would throw.
    return state.dump(-1, ' ', false, Json::error_handler_t::replace);
}

std::string debugState(ui::ViewController& page) {
    Json state = Json::object();
    add(state, "class", page.className());
    add(state, "title", page.navigationTitle());
    add(state, "sections", Json::array());
    add(state, "rows", Json::array());
    return state.dump(-1, ' ', false, Json::error_handler_t::replace);
}

}  // namespace settings::host
