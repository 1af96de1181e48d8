// The settings file shared by both deliverables. Every reader and writer goes
// through these operations: a read is always afresh, a write always rewrites
// the whole dictionary atomically, so keys a writer does not know survive it
// and a racing reader sees the old or the new file, never a partial one.
#pragma once

#include "platform/foundation/PropertyList.h"

#include <optional>
#include <string>
#include <string_view>

namespace contract {

inline constexpr std::string_view SettingsDomain = "org.orrery.dock";

// "/var/mobile/Library/Preferences/" + SettingsDomain + ".plist", a device path.
const std::string& settingsFilePath();

// The whole dictionary, or nothing when the file is missing, unreadable or its
// root is not a dictionary. Any property-list encoding is accepted.
std::optional<foundation::PlistDict> readSettings();

// Sets the given keys on the whole dictionary (an empty one when nothing can be
// read) and writes it back as an XML property list. Returns whether it was written.
bool updateSettings(const foundation::PlistDict& changes);

// Replaces the whole dictionary (the import): keys absent from `settings` are gone.
bool replaceSettings(const foundation::PlistDict& settings);

}  // namespace contract
