// The values the dock library uses for its settings, with the missing-key and
// no-file rules of the key table applied.
#pragma once

#include "contract/ColorText.h"
#include "contract/SettingsKeys.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <variant>

namespace contract {

// Nothing (the dock does not use the key in this situation), a boolean, an
// integer, a real (already narrowed to single precision and widened, negated
// where the dock negates it), a text, a copy of a stored list, or a colour.
using DockValue =
    std::variant<std::monostate, bool, std::int64_t, double, std::string, foundation::PlistArray, Color>;

// `settings` is the result of readSettings(): nothing selects the no-file column.
DockValue dockValue(const KeyDescriptor& entry, const std::optional<foundation::PlistDict>& settings);
// The same by key name; nothing for a key the table does not hold.
DockValue dockValue(std::string_view key, const std::optional<foundation::PlistDict>& settings);

}  // namespace contract
