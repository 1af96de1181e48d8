/*
 * Loads and replaces whole preferences dictionaries, sending the shared settings file through its
 * contract and other files through the device files as property lists.
 */
#include "settings/host/PreferencesFile.h"

#include "contract/SettingsFile.h"
#include "platform/foundation/DeviceFiles.h"

namespace settings::host {

namespace {
// Compares resolved paths, so the settings file is recognised by its domain and by its full path
// alike.
bool isSettingsFile(const std::string& defaults) { return preferencesPath(defaults) == contract::settingsFilePath(); }
}  // namespace

std::string preferencesPath(const std::string& defaults) {
    // A leading slash marks a path; otherwise "a.b" becomes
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

bool writePreferences(const std::string& defaults, const foundation::PlistDict& preferences) {
    if (isSettingsFile(defaults)) return contract::replaceSettings(preferences);
    const auto xml = foundation::toXmlPlist(foundation::PlistValue(preferences));
    // If the dictionary cannot be turned into XML, the old file stays and the result is false.
    return xml && foundation::replaceDeviceFile(preferencesPath(defaults), *xml);
}

}  // namespace settings::host
