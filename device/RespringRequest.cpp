#include "device/RespringRequest.h"

#include <system_error>

namespace device {

namespace {

std::string nameForDevice(const char* prefix, const std::filesystem::path& deviceRoot) {
    std::error_code error;
    auto resolved = std::filesystem::weakly_canonical(std::filesystem::absolute(deviceRoot, error), error);
    return prefix + (error ? deviceRoot : resolved).string();
}

}  // namespace

std::string respringRequestName(const std::filesystem::path& deviceRoot) {
    return nameForDevice("OrreryDeviceRespringRequest:", deviceRoot);
}

std::string deviceSyncName(const std::filesystem::path& deviceRoot) {
    return nameForDevice("OrreryDeviceSync:", deviceRoot);
}

}  // namespace device
