/*
 * Reads a property-list resource of the bundle and turns it into row descriptions or a page title.
 * Both public functions load and parse the file anew through rowsFile, so nothing is kept between
 * calls. The row path then passes each dictionary under "items" to rowFromItem, which looks the
 * kind up in kCellNames and converts the other entries with runtimeValue. A step that fails ends
 * in an empty result, not an error.
 */
#include "settings/host/RowsFromPlist.h"

#include "platform/foundation/DeviceFiles.h"
#include "platform/foundation/PropertyList.h"
#include "settings/host/Bundle.h"
#include "settings/host/ValueBridge.h"

#include <array>
#include <optional>
#include <utility>

namespace settings::host {

namespace {

// The count is part of the type and must grow with the list. A count that is too large leaves
// entries with an empty name and the kind Group, which an empty "cell" text would then match.
constexpr std::array<std::pair<std::string_view, PSCellType>, 9> kCellNames{{
    {"PSGroupCell", PSCellType::Group},
    {"PSLinkCell", PSCellType::Link},
    {"PSLinkListCell", PSCellType::ListItem},
    {"PSSliderCell", PSCellType::Slider},
    {"PSSwitchCell", PSCellType::Switch},
    {"PSStaticTextCell", PSCellType::StaticText},
    {"PSSegmentCell", PSCellType::Segment},
    {"PSButtonCell", PSCellType::Button},
    {"PSSpinnerCell", PSCellType::Spinner},
}};

// Takes the null that a failed lookup gives. Names match exactly, including case.
std::optional<PSCellType> cellType(const foundation::PlistValue* cell) {
    if (!cell || !cell->string()) return std::nullopt;
    for (const auto& [name, type] : kCellNames)
        if (*cell->string() == name) return type;
    return std::nullopt;
}

PSSpecifier::Ptr rowFromItem(const foundation::PlistDict& item, const runtime::ObjectPtr& target) {
    auto find = [&](const char* key) -> const foundation::PlistValue* {
        auto it = item.find(key);
        return it == item.end() ? nullptr : &it->second;
    };
    const auto type = cellType(find("cell"));
    // Without a known kind there is no row; the caller drops the null.
    if (!type) return nullptr;
    const foundation::PlistValue* label = find("label");
    const foundation::PlistValue* detail = find("detail");
    // The rows get no read or write operation, so a cell shows their "default" property as the
    // value.
    auto row = PSSpecifier::preferenceSpecifierNamed(label && label->string() ? *label->string() : "", target, {}, {},
                                                     detail && detail->string() ? *detail->string() : "", *type);
    // The three keys used above stay out of the properties.
    for (const auto& [key, value] : item)
        if (key != "cell" && key != "label" && key != "detail") row->setProperty(runtimeValue(value), key);
    return row;
}

std::optional<foundation::PlistDict> rowsFile(std::string_view name) {
    const auto bytes = foundation::readDeviceFile(bundleResourcePath(name, "plist"));
    return bytes ? foundation::parsePlistDict(*bytes) : std::nullopt;
}

}  // namespace

std::optional<std::string> titleFromPlistName(std::string_view name) {
    const auto root = rowsFile(name);
    // The blank iterator only fills the other branch; the next line tests root first, so it is
    // never compared.
    auto title = root ? root->find("title") : foundation::PlistDict::const_iterator{};
    if (!root || title == root->end() || !title->second.string()) return std::nullopt;
    return *title->second.string();
}

std::vector<PSSpecifier::Ptr> rowsFromPlistName(std::string_view name, const runtime::ObjectPtr& target) {
    std::vector<PSSpecifier::Ptr> rows;
    const auto root = rowsFile(name);
    if (!root) return rows;
    auto items = root->find("items");
    if (items == root->end() || !items->second.array()) return rows;
    for (const foundation::PlistValue& item : *items->second.array())
        if (item.dict())
            if (auto row = rowFromItem(*item.dict(), target)) rows.push_back(std::move(row));
    return rows;
}

}  // namespace settings::host
