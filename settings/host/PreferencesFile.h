// The preferences file a row's `defaults` property names: a domain, stored at
// "/var/mobile/Library/Preferences/<domain>.plist", or (on choice lists) the
// file's device path itself. The product's own file is the shared settings
// file and goes through its contract.
#pragma once

#include "platform/foundation/PropertyList.h"

#include <functional>
#include <optional>
#include <string>

namespace settings::host {

std::string preferencesPath(const std::string& defaults);
bool preferencesFileExists(const std::string& defaults);
// Nothing when missing, unreadable or not a dictionary.
std::optional<foundation::PlistDict> readPreferences(const std::string& defaults);
// Edits the stored dictionary (an empty one without a file) and replaces the
// file atomically, unless `change` returns false. The settings file is
// changed under its writers' lock (an unreadable one is kept aside); any
// other file that exists but does not read is left as it is.
bool modifyPreferences(const std::string& defaults, const std::function<bool(foundation::PlistDict&)>& change);
// Stores one value under its key.
bool updatePreferences(const std::string& defaults, const std::string& key, const foundation::PlistValue& value);

}  // namespace settings::host
