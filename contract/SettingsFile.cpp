#include "contract/SettingsFile.h"

#include "platform/foundation/DeviceFiles.h"

namespace contract {

const std::string& settingsFilePath() {
    static const std::string path = "/var/mobile/Library/Preferences/" + std::string(SettingsDomain) + ".plist";
    return path;
}

std::optional<foundation::PlistDict> readSettings() {
    const auto bytes = foundation::readDeviceFile(settingsFilePath());
    if (!bytes) return std::nullopt;
    return foundation::parsePlistDict(*bytes);
}

bool updateSettings(const foundation::PlistDict& changes) {
    foundation::PlistDict settings = readSettings().value_or(foundation::PlistDict{});
    for (const auto& [key, value] : changes) settings.insert_or_assign(key, value);
    return replaceSettings(settings);
}

bool replaceSettings(const foundation::PlistDict& settings) {
    const auto xml = foundation::toXmlPlist(foundation::PlistValue(settings));
    return xml && foundation::replaceDeviceFile(settingsFilePath(), *xml);
}

}  // namespace contract
