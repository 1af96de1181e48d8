#include "device/RespringRequest.h"

#include <system_error>

namespace device {

namespace {

std::string resolvedRoot(const std::filesystem::path& deviceRoot) {
    std::error_code error;
    auto resolved = std::filesystem::weakly_canonical(std::filesystem::absolute(deviceRoot, error), error);
    return (error ? deviceRoot : resolved).string();
}

// One word of a scenario line whatever the folder's name: blanks, control
// characters and "%" written as %XX.
std::string asOneWord(const std::string& text) {
    static const char* hex = "0123456789ABCDEF";
    std::string word;
    for (unsigned char c : text) {
        if (c > ' ' && c != '%' && c != 0x7f) {
            word += char(c);
        } else {
            word += {'%', hex[c >> 4], hex[c & 15]};
        }
    }
    return word;
}

}  // namespace

std::string respringRequestName(const std::filesystem::path& deviceRoot) {
    return "OrreryDeviceRespringRequest:" + resolvedRoot(deviceRoot);
}

std::string deviceSyncName(const std::filesystem::path& deviceRoot) {
    return "OrreryDeviceSync:" + asOneWord(resolvedRoot(deviceRoot));
}

}  // namespace device
