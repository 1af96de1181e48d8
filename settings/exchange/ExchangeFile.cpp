/*
 * Reads and writes the settings dictionary at one fixed device path.
 */
#include "settings/exchange/ExchangeFile.h"

#include "platform/foundation/DeviceFiles.h"

namespace settings::exchange {

std::optional<foundation::PlistDict> readExchangeFile() {
    const auto bytes = foundation::readDeviceFile(kExchangeFilePath);
    if (!bytes) return std::nullopt;
    return foundation::parsePlistDict(*bytes);
}

bool writeExchangeFile(const foundation::PlistDict& settings) {
    const auto xml = foundation::toXmlPlist(foundation::PlistValue(settings));
    // When the conversion to XML fails, the replacement is not attempted and an earlier export
    // stays in place.
    return xml && foundation::replaceDeviceFile(kExchangeFilePath, *xml);
}

}  // namespace settings::exchange
