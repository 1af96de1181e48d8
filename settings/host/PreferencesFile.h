// The preferences file a row's `defaults` property names: a domain, stored at
// "/var/mobile/Library/Preferences/<domain>.plist", or (on choice lists) the
// file's device path itself. The product's own file is the shared settings
// file and goes through its contract.
#pragma once

#include "platform/foundation/PropertyList.h"

#include <optional>
#include <string>

namespace settings::host {

std::string preferencesPath(const std::string& defaults);
bool preferencesFileExists(const std::string& defaults);
// Nothing when missing, unreadable or not a dictionary.
std::optional<foundation::PlistDict> readPreferences(const std::string& defaults);
// Replaces the whole file atomically.
bool writePreferences(const std::string& defaults, const foundation::PlistDict& preferences);

}  // namespace settings::host
