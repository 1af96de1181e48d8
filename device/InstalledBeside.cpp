/*
 * Follows /proc/self/exe to the running program and joins the relative path to its folder, so
 * /opt/bin/tool with ../share gives /opt/share, if that exists.
 */
#include "device/InstalledBeside.h"

namespace device {

std::optional<std::filesystem::path> installedBesideThisProgram(const std::filesystem::path& relative) {
    std::error_code error;
    const auto self = std::filesystem::read_symlink("/proc/self/exe", error);
    if (error) return std::nullopt;
    const auto installed = (self.parent_path() / relative).lexically_normal();
    if (!std::filesystem::exists(installed, error)) return std::nullopt;
    return installed;
}

}  // namespace device
