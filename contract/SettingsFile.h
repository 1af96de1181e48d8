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
//
// There is one way to write the file: modifySettings, which reads the stored
// dictionary under the writers' lock, applies a change to it and replaces the
// file before letting go. A change computed from a read made before the lock
// would undo whatever another process wrote in between, so every writer
// states its change as an edit of what is stored; the others below are such
// edits. A file that is there but cannot be read (no permission, corrupt, too
// large) is kept aside under the backup name seedSettings uses before the
// changed dictionary, started empty, is written with ordinary permissions.

// Under the writers' lock, reads the whole dictionary (an empty one when
// nothing can be read), lets `change` edit it and writes it back, unless
// `change` returns false, which leaves the file as it is.
bool modifySettings(const std::function<bool(foundation::PlistDict&)>& change, std::string* error = nullptr);

// Sets the given keys on the stored dictionary.
bool updateSettings(const foundation::PlistDict& changes, std::string* error = nullptr);

// Removes one key from the stored dictionary; a key that is not there writes nothing.
enum class Removal { removed, absent, failed };
Removal removeSetting(const std::string& key, std::string* error = nullptr);

// Replaces the whole dictionary (an import, a test's setup): keys absent from
// `settings` are gone. Not for a change built on an earlier read.
bool replaceSettings(const foundation::PlistDict& settings, std::string* error = nullptr);

// First-run seeding: writes `seeded` when the file cannot be read, after
// keeping whatever was at its path (corrupt, truncated, unreadable, a link)
// beside it under a backup name of its own, such as
// "org.orrery.dock.unreadable-20261218T200500Z.plist". The new file has
// ordinary permissions. Writes nothing when the file reads, or when what is
// there cannot be kept.
bool seedSettings(const foundation::PlistDict& seeded, std::string* error = nullptr);

}  // namespace contract
