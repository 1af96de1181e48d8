#include "device/RespringRequest.h"

#include "platform/foundation/Json.h"

#include <system_error>

namespace device {

namespace {

std::string resolvedRoot(const std::filesystem::path& deviceRoot) {
    std::error_code error;
    auto resolved = std::filesystem::weakly_canonical(std::filesystem::absolute(deviceRoot, error), error);
    return (error ? deviceRoot : resolved).string();
}

// `text` with "%", the bytes that are not UTF-8 and, for one word of a
// scenario line, blanks and control characters written as %XX: a bus name
// must be UTF-8 whatever bytes the folder's name holds.
std::string escaped(const std::string& text, bool asOneWord) {
    static const char* hex = "0123456789ABCDEF";
    std::string out;
    for (std::size_t at = 0; at < text.size();) {
        const auto c = static_cast<unsigned char>(text[at]);
        const std::size_t length = foundation::utf8CharacterLength(text, at);
        const bool kept = length > 1 || (length == 1 && c != '%' && !(asOneWord && (c <= ' ' || c == 0x7f)));
        if (kept) {
            out.append(text, at, length);
            at += length;
        } else {
            out += {'%', hex[c >> 4], hex[c & 15]};
            ++at;
        }
    }
    return out;
}

}  // namespace

std::string respringRequestName(const std::filesystem::path& deviceRoot) {
    return "OrreryDeviceRespringRequest:" + escaped(resolvedRoot(deviceRoot), false);
}

std::string deviceSyncName(const std::filesystem::path& deviceRoot) {
    return "OrreryDeviceSync:" + escaped(resolvedRoot(deviceRoot), true);
}

}  // namespace device
