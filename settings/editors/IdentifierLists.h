// The ordered identifier lists the editors keep: read from the settings
// file, moved between by the user, written back whole.
#pragma once

#include "platform/foundation/PropertyList.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace settings::editors {

using IdentifierList = std::vector<std::string>;

// A copy of the texts of the list stored under `key`; nothing when there are
// no settings, no such key or no list there. Elements that are no text are left out.
std::optional<IdentifierList> readIdentifierList(const std::optional<foundation::PlistDict>& settings,
                                                 const std::string& key);

// Takes the identifier at `fromRow` of `from`, removes every occurrence of it
// from `from`, and inserts it into `to` at `toRow` (at the end when past it).
// `from` and `to` may be the same list. Nothing for a row outside `from`.
void moveIdentifier(IdentifierList& from, std::int64_t fromRow, IdentifierList& to, std::int64_t toRow);

// Stores the list under `key` (every other key as read), then tells the dock
// through the applications' change notification, whatever the write gave.
void saveListAndNotify(const std::string& key, foundation::PlistArray list);
foundation::PlistArray plistArray(const IdentifierList& identifiers);

}  // namespace settings::editors
