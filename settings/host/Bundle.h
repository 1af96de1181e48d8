// Where the bundle's files are on the device.
#pragma once

#include <string>
#include <string_view>

namespace settings::host {

inline constexpr std::string_view kBundlePath = "/Library/PreferenceBundles/OrrerySettings.bundle";

// The device path of a resource of the bundle ("Heart", "png" gives ".../Heart.png").
std::string bundleResourcePath(std::string_view name, std::string_view type);

}  // namespace settings::host
