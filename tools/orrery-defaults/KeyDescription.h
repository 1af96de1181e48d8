// The key table as orrery-defaults shows it: `keys` and `describe KEY`.
#pragma once

#include "contract/SettingsKeys.h"

#include <string>

namespace tools {

// Every stored key, one per line, in the table's order.
std::string keyList();

// The key's type, range, notification and the value each side uses without it.
std::string keyDescription(const contract::KeyDescriptor& entry);

}  // namespace tools
