// Rows described by a property-list resource of the bundle: a dictionary whose
// "items" list holds one dictionary per row, with its kind under "cell"
// ("PSGroupCell", "PSLinkCell", ...), its title under "label" and every other
// entry as a property of the row.
#pragma once

#include "settings/host/RowDescription.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace settings::host {

// The rows of the bundle's "<name>.plist", each with `target` as its target;
// none when the file is missing or not such a dictionary. Items that are not
// dictionaries, or name no known kind, are skipped.
std::vector<PSSpecifier::Ptr> rowsFromPlistName(std::string_view name, const runtime::ObjectPtr& target);
// The page title the same file gives under "title", or nothing.
std::optional<std::string> titleFromPlistName(std::string_view name);

}  // namespace settings::host
