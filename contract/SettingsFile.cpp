#include "contract/SettingsFile.h"

#include "platform/foundation/DeviceFiles.h"

#include <cerrno>
#include <chrono>
#include <cstdint>
#include <cstring>
#include <ctime>
#include <mutex>

namespace contract {

namespace {

constexpr std::string_view kPreferencesFolder = "/var/mobile/Library/Preferences/";

// The last file parsed and its parse. The file stays open so that its inode
// number cannot be handed to a new file while its stamp is compared; a read
// returns the parse while the settings path still names that file unchanged.
// An in-place write changes the file's times: since Linux 6.13 a change after a
// stat always gets a new time; with the coarse times of older kernels an
// in-place rewrite of the same size within one clock tick of a read could go
// unseen until the next change (the writers here always replace the file).
struct LastRead {
    std::optional<foundation::OpenDeviceFile> file;
    SettingsSnapshot settings;
};

std::mutex lastReadMutex;
LastRead lastRead;

const SettingsSnapshot& nothingRead() {
    static const SettingsSnapshot nothing = std::make_shared<const std::optional<foundation::PlistDict>>();
    return nothing;
}

std::optional<foundation::PlistDict> parsedSettings(const foundation::OpenDeviceFile& file) {
    const auto bytes = file.contents();
    if (!bytes) return std::nullopt;
    return foundation::parsePlistDict(*bytes);
}

bool fail(std::string* error, std::string message) {
    if (error) *error = std::move(message);
    return false;
}

std::string systemError(std::string_view what) { return std::string(what) + ": " + std::strerror(errno); }

// The write itself; the caller holds the lock.
bool writeSettings(const foundation::PlistDict& settings, std::string* error) {
    foundation::PlistWriteProblem problem{};
    const auto xml = foundation::toXmlPlist(foundation::PlistValue(settings), &problem);
    if (!xml) return fail(error, "the settings were not written: " + foundation::describe(problem));
    if (!foundation::replaceDeviceFile(settingsFilePath(), *xml))
        return fail(error, systemError("cannot write the settings file " + settingsFilePath()));
    return true;
}

bool lockFailed(std::string* error) { return fail(error, systemError("cannot lock " + settingsLockPath())); }

// "20261218T200500Z", the current UTC time.
std::string timestampNow() {
    const std::time_t now = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
    std::tm utc{};
    gmtime_r(&now, &utc);
    char text[32];
    std::strftime(text, sizeof text, "%Y%m%dT%H%M%SZ", &utc);
    return text;
}

// Moves what is at the settings path to the first free backup name; an
// earlier backup is never replaced.
bool keepUnreadableFile(std::string* error) {
    const std::string stem =
        std::string(kPreferencesFolder) + std::string(SettingsDomain) + ".unreadable-" + timestampNow();
    for (int n = 1; n < 1000; ++n) {
        const std::string backup = stem + (n > 1 ? "-" + std::to_string(n) : "") + ".plist";
        if (foundation::renameDeviceFileNoReplace(settingsFilePath(), backup)) return true;
        if (errno != EEXIST) break;
    }
    return fail(error, systemError("cannot keep the unreadable settings file aside"));
}

}  // namespace

const std::string& settingsFilePath() {
    static const std::string path = std::string(kPreferencesFolder) + std::string(SettingsDomain) + ".plist";
    return path;
}

const std::string& settingsLockPath() {
    static const std::string path = settingsFilePath() + ".lock";
    return path;
}

SettingsSnapshot readSettingsSnapshot() {
    {
        std::lock_guard lock(lastReadMutex);
        if (lastRead.file && lastRead.file->unchangedAtItsPath()) return lastRead.settings;
    }
    auto file = foundation::OpenDeviceFile::open(settingsFilePath());
    if (!file) return nothingRead();
    auto settings = std::make_shared<const std::optional<foundation::PlistDict>>(parsedSettings(*file));
    std::lock_guard lock(lastReadMutex);
    lastRead = {std::move(file), settings};
    return settings;
}

std::optional<foundation::PlistDict> readSettings() { return *readSettingsSnapshot(); }

bool modifySettings(const std::function<bool(foundation::PlistDict&)>& change, std::string* error) {
    const foundation::DeviceFileLock lock(settingsLockPath());
    if (!lock.held()) return lockFailed(error);
    const auto stored = readSettings();
    foundation::PlistDict settings = stored.value_or(foundation::PlistDict{});
    if (!change(settings)) return fail(error, "the change was not made: nothing written");
    if (!stored && foundation::deviceFileExists(settingsFilePath()) && !keepUnreadableFile(error)) return false;
    return writeSettings(settings, error);
}

bool updateSettings(const foundation::PlistDict& changes, std::string* error) {
    return modifySettings(
        [&](foundation::PlistDict& settings) {
            for (const auto& [key, value] : changes) settings.insert_or_assign(key, value);
            return true;
        },
        error);
}

Removal removeSetting(const std::string& key, std::string* error) {
    std::optional<bool> present;  // unset when the stored dictionary was never reached
    const bool written = modifySettings(
        [&](foundation::PlistDict& settings) {
            present = settings.erase(key) > 0;
            return *present;
        },
        error);
    if (written) return Removal::removed;
    return present == false ? Removal::absent : Removal::failed;
}

bool replaceSettings(const foundation::PlistDict& settings, std::string* error) {
    return modifySettings(
        [&](foundation::PlistDict& stored) {
            stored = settings;
            return true;
        },
        error);
}

bool seedSettings(const foundation::PlistDict& seeded, std::string* error) {
    const foundation::DeviceFileLock lock(settingsLockPath());
    if (!lock.held()) return lockFailed(error);
    if (readSettingsSnapshot()->has_value()) return fail(error, "the settings file reads: nothing to seed");
    if (foundation::deviceFileExists(settingsFilePath()) && !keepUnreadableFile(error)) return false;
    return writeSettings(seeded, error);
}

}  // namespace contract
