// Where an installed program of the device finds what was installed with it.
#pragma once

#include <filesystem>
#include <optional>

namespace device {

// `relative` to the folder of the running program, when something is there
// (an installed tree); nothing when it is not (a build tree).
std::optional<std::filesystem::path> installedBesideThisProgram(const std::filesystem::path& relative);

}  // namespace device
