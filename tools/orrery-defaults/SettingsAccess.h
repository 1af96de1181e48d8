// The settings file and the exchange file as orrery-defaults reaches them:
// every failure names the file and says why, and a file that exists but
// cannot be read is never replaced.
#pragma once

#include "platform/foundation/PropertyList.h"

#include <filesystem>
#include <optional>
#include <string>

namespace tools {

std::string settingsHostPath();
// The device's exchange file, where the settings pages import from and export to.
std::filesystem::path exchangeHostPath();

// The settings as they stand, nothing when there is no file; throws a Failure
// saying why when the file exists but cannot be read.
std::optional<foundation::PlistDict> readExistingSettings();
// Throws a Failure saying why when the write did not happen.
void updateSettingsOrFail(const foundation::PlistDict& changes);
void replaceSettingsOrFail(const foundation::PlistDict& settings);
// Removes the key under the writers' lock; fails when it is not there.
void removeSettingOrFail(const std::string& key);

// A property-list file with a dictionary at its root; throws a Failure otherwise.
foundation::PlistDict readDictionaryFile(const std::filesystem::path& path);
// Writes `settings` to `path` as an XML property list, replacing it atomically.
void writeDictionaryFile(const std::filesystem::path& path, const foundation::PlistDict& settings);

// "no settings key ...", suggesting the oriented keys of a base name.
std::string unknownKeyMessage(const std::string& key);
// Throws a Failure when a value does not fit its key in the key table (an
// unknown key included), unless `force`.
void checkAgainstKeyTable(const std::string& key, const foundation::PlistValue& value, bool force);

}  // namespace tools
