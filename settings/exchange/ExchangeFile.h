// The exchange file the user copies settings out of and back into the device.
#pragma once

#include "platform/foundation/PropertyList.h"

#include <optional>
#include <string_view>

namespace settings::exchange {

inline constexpr std::string_view kExchangeFilePath = "/var/mobile/Library/OrrerySettings.ORS";

// The file's dictionary; nothing when it is missing, unreadable or its root
// is not a dictionary (any property-list encoding is read).
std::optional<foundation::PlistDict> readExchangeFile();
// Writes the map atomically as an XML property list; false when it could not.
bool writeExchangeFile(const foundation::PlistDict& settings);

}  // namespace settings::exchange
