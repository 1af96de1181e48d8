/*
 * Maps a row's `defaults` text to a property list file and reads or changes it there. Reads and
 * changes first check whether the path is that of the shared settings file, which is handled by
 * its contract; other files are read whole and replaced whole.
 */
#include "settings/host/PreferencesFile.h"

#include "contract/SettingsFile.h"
#include "platform/foundation/DeviceFiles.h"

namespace settings::host {

namespace {
// Compares full paths, so the domain and the written-out path of the settings file are both
// recognised.
bool isSettingsFile(const std::string& defaults) { return preferencesPath(defaults) == contract::settingsFilePath(); }
}  // namespace

std::string preferencesPath(const std::string& defaults) {
    // A leading slash marks a device path, used unchanged; "a.b" becomes
    // "/var/mobile/Library/Preferences/a.b.plist".
    if (!defaults.empty() && defaults.front() == '/') return defaults;
    return "/var/mobile/Library/Preferences/" + defaults + ".plist";
}

bool preferencesFileExists(const std::string& defaults) {
    return foundation::deviceFileExists(preferencesPath(defaults));
}

std::optional<foundation::PlistDict> readPreferences(const std::string& defaults) {
    if (isSettingsFile(defaults)) return contract::readSettings();
    const auto bytes = foundation::readDeviceFile(preferencesPath(defaults));
    return bytes ? foundation::parsePlistDict(*bytes) : std::nullopt;
}

bool modifyPreferences(const std::string& defaults, const std::function<bool(foundation::PlistDict&)>& change) {
    if (isSettingsFile(defaults)) return contract::modifySettings(change);
    auto preferences = readPreferences(defaults);
    // Tells a missing file, which starts as an empty dictionary, from an unreadable one, whose
    // contents would otherwise be overwritten.
    if (!preferences && preferencesFileExists(defaults)) return false;
    foundation::PlistDict updated = std::move(preferences).value_or(foundation::PlistDict{});
    if (!change(updated)) return false;
    const auto xml = foundation::toXmlPlist(foundation::PlistValue(updated));
    return xml && foundation::replaceDeviceFile(preferencesPath(defaults), *xml);
}

bool updatePreferences(const std::string& defaults, const std::string& key, const foundation::PlistValue& value) {
    return modifyPreferences(defaults, [&](foundation::PlistDict& preferences) {
        preferences.insert_or_assign(key, value);
        return true;
    });
}

}  // namespace settings::host
