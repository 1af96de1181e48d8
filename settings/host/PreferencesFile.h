// The preferences file of a domain named by a row's `defaults` property:
// "/var/mobile/Library/Preferences/<domain>.plist". The product's own domain
// is the shared settings file and goes through its contract.
#pragma once

#include "platform/foundation/PropertyList.h"

#include <optional>
#include <string>

namespace settings::host {

std::string preferencesPath(const std::string& domain);
bool preferencesFileExists(const std::string& domain);
// Nothing when missing, unreadable or not a dictionary.
std::optional<foundation::PlistDict> readPreferences(const std::string& domain);
// Replaces the whole file atomically.
bool writePreferences(const std::string& domain, const foundation::PlistDict& preferences);

}  // namespace settings::host
