#include "device/RespringRequest.h"

#include <system_error>

namespace device {

std::string respringRequestName(const std::filesystem::path& deviceRoot) {
    std::error_code error;
    auto resolved = std::filesystem::weakly_canonical(std::filesystem::absolute(deviceRoot, error), error);
    return "OrreryDeviceRespringRequest:" + (error ? deviceRoot : resolved).string();
}

}  // namespace device
