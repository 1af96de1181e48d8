// The settings file shared by both deliverables. Every reader and writer goes
// through these operations: a read always looks at the file afresh (reusing
// the last parse only while the file is unchanged), a write always rewrites
// the whole dictionary atomically, so keys a writer does not know survive it
// and a racing reader sees the old or the new file, never a partial one.
// Writers take turns on an advisory lock beside the file, so two processes
// updating different keys at once both keep their change; readers never lock.
#pragma once

#include "platform/foundation/PropertyList.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace contract {

inline constexpr std::string_view SettingsDomain = "org.orrery.dock";

// "/var/mobile/Library/Preferences/" + SettingsDomain + ".plist", a device path.
const std::string& settingsFilePath();
// The lock file the writers hold: the settings file's path + ".lock".
const std::string& settingsLockPath();

// The whole dictionary, or nothing when the file is missing, unreadable or its
// root is not a dictionary. Any property-list encoding is accepted.
std::optional<foundation::PlistDict> readSettings();

// The same as one immutable value shared between reads: while the file stays
// unchanged (same identity, size and times) a read returns the last parse
// instead of parsing again. Never null.
using SettingsSnapshot = std::shared_ptr<const std::optional<foundation::PlistDict>>;
SettingsSnapshot readSettingsSnapshot();

// Every writer below returns whether it wrote; when it did not, `error` (when
// given) says why in a sentence for the user, and the file is as it was. A
// dictionary the readers would refuse (too large, too deep) is never written.

// Sets the given keys on the whole dictionary (an empty one when nothing can be
// read) and writes it back as an XML property list.
bool updateSettings(const foundation::PlistDict& changes, std::string* error = nullptr);

// A change that depends on what is stored (removing one element of a list):
// under the writers' lock, reads the whole dictionary (an empty one when
// nothing can be read), lets `change` edit it and writes it back, unless
// `change` returns false, which leaves the file as it is.
bool modifySettings(const std::function<bool(foundation::PlistDict&)>& change, std::string* error = nullptr);

// Replaces the whole dictionary (the import): keys absent from `settings` are gone.
bool replaceSettings(const foundation::PlistDict& settings, std::string* error = nullptr);

// First-run seeding: writes `seeded` when the file cannot be read, after
// keeping whatever was at its path (corrupt, truncated, unreadable, a link)
// beside it under a backup name of its own, such as
// "org.orrery.dock.unreadable-20261218T200500Z.plist". The new file has
// ordinary permissions. Writes nothing when the file reads, or when what is
// there cannot be kept.
bool seedSettings(const foundation::PlistDict& seeded, std::string* error = nullptr);

}  // namespace contract
