// The device file system: product code names device paths such as
// "/var/mobile/Library/Preferences/x.plist"; each maps under the device root
// that the hosting process chose. Nothing is read or written outside it.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace foundation {

// Set once by the hosting process (simulator --root, a temporary dir in tests).
void setDeviceRoot(const std::filesystem::path& hostDirectory);
const std::filesystem::path& deviceRoot();

// The host path of an absolute device path, or nothing when the path is not
// absolute or would leave the device root (".." past the top).
std::optional<std::filesystem::path> hostPath(std::string_view devicePath);

bool deviceFileExists(std::string_view devicePath);
// Creates an empty file (and its missing parent folders); false on failure.
// An existing file is left as it is.
bool createEmptyDeviceFile(std::string_view devicePath);
// The whole content, or nothing when missing or unreadable.
std::optional<std::string> readDeviceFile(std::string_view devicePath);
// Atomic replace: writes a temporary file in the same folder, flushes it and
// renames it over the target. Readers see the old or the new file, never a
// partial one; on failure the old file stays as it was. Creates missing parent
// folders.
bool replaceDeviceFile(std::string_view devicePath, std::string_view contents);
// True when a file was removed; false when there was none or it could not be.
bool removeDeviceFile(std::string_view devicePath);

}  // namespace foundation
