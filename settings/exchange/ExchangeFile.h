// The exchange file the user copies settings out of and back into the device.
#pragma once

#include "platform/foundation/PropertyList.h"

#include <optional>
#include <string>
#include <string_view>

namespace settings::exchange {

inline constexpr std::string_view kExchangeFilePath = "/var/mobile/Library/OrrerySettings.ORS";

// The file's dictionary; nothing when it is missing, unreadable or its root
// is not a dictionary (XML and binary property lists are read). `reason`,
// when given, gets a sentence for the user where the plain "not found" would
// mislead: a file over the settings file's size limit, or one in a text form
// of property lists that the property-list library does not read (the
// old-style braces-and-semicolons form, JSON); otherwise it is emptied.
std::optional<foundation::PlistDict> readExchangeFile(std::string* reason = nullptr);
// Writes the map atomically as an XML property list; false when it could not.
bool writeExchangeFile(const foundation::PlistDict& settings);

}  // namespace settings::exchange
