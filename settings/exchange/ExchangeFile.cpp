#include "settings/exchange/ExchangeFile.h"

#include "platform/foundation/DeviceFiles.h"

namespace settings::exchange {

namespace {

// A text that opens like a dictionary or list of a text form: "{" or "(" after
// an optional byte-order mark and white space. Only a look at the first
// character, to say why the file was refused; it is never parsed here.
bool looksLikeTextPropertyList(std::string_view bytes) {
    if (bytes.starts_with("\xEF\xBB\xBF")) bytes.remove_prefix(3);
    const auto first = bytes.find_first_not_of(" \t\r\n");
    return first != std::string_view::npos && (bytes[first] == '{' || bytes[first] == '(');
}

}  // namespace

std::optional<foundation::PlistDict> readExchangeFile(std::string* reason) {
    if (reason) reason->clear();
    foundation::DeviceReadProblem problem{};
    const auto bytes = foundation::readDeviceFile(kExchangeFilePath, &problem);
    if (!bytes) {
        if (reason && problem == foundation::DeviceReadProblem::tooLarge)
            *reason = "The file there is larger than the " + std::to_string(foundation::kMaxDeviceFileBytes) +
                      " bytes a settings file may hold.";
        return std::nullopt;
    }
    auto settings = foundation::parsePlistDict(*bytes);
    if (!settings && reason && looksLikeTextPropertyList(*bytes))
        *reason = "The file there is an old-style (OpenStep) or JSON property list; only XML and binary "
                  "property lists can be imported.";
    return settings;
}

bool writeExchangeFile(const foundation::PlistDict& settings) {
    const auto xml = foundation::toXmlPlist(foundation::PlistValue(settings));
    // When the conversion to XML fails, the replacement is not attempted and an earlier export
    // stays in place.
    return xml && foundation::replaceDeviceFile(kExchangeFilePath, *xml);
}

}  // namespace settings::exchange
