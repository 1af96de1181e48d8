// Puts the settings bundle where the Settings application looks for it: the
// built bundle folder (the plug-in and its resources) is copied into the
// device root's bundle folder, file by file, whenever the build is newer,
// through the device file layer (links in the device resolve beneath its
// root) and under a lock every installer of the device takes.
#pragma once

#include <filesystem>
#include <string>

namespace device::settingsapp {

inline constexpr const char* kBundleDevicePath = "/Library/PreferenceBundles/OrrerySettings.bundle";
inline constexpr const char* kBundleExecutable = "OrrerySettings.so";

// Copies every file of `builtBundle` that is missing from the device's
// bundle folder or older there. Each file is replaced whole (a temporary of
// its own renamed over the old one), so a process that has the old plug-in
// loaded keeps it intact. False when a file could not be copied; `problem` says which.
bool installBundleIfNewer(const std::filesystem::path& builtBundle, std::string& problem);

}  // namespace device::settingsapp
