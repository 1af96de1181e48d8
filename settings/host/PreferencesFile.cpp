#include "settings/host/PreferencesFile.h"

#include "contract/SettingsFile.h"
#include "platform/foundation/DeviceFiles.h"

namespace settings::host {

namespace {
bool isSettingsDomain(const std::string& domain) { return domain == contract::SettingsDomain; }
}  // namespace

std::string preferencesPath(const std::string& domain) {
    return "/var/mobile/Library/Preferences/" + domain + ".plist";
}

bool preferencesFileExists(const std::string& domain) { return foundation::deviceFileExists(preferencesPath(domain)); }

std::optional<foundation::PlistDict> readPreferences(const std::string& domain) {
    if (isSettingsDomain(domain)) return contract::readSettings();
    const auto bytes = foundation::readDeviceFile(preferencesPath(domain));
    return bytes ? foundation::parsePlistDict(*bytes) : std::nullopt;
}

bool writePreferences(const std::string& domain, const foundation::PlistDict& preferences) {
    if (isSettingsDomain(domain)) return contract::replaceSettings(preferences);
    const auto xml = foundation::toXmlPlist(foundation::PlistValue(preferences));
    return xml && foundation::replaceDeviceFile(preferencesPath(domain), *xml);
}

}  // namespace settings::host
