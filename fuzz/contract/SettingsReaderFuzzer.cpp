// Bytes as a settings file: read it, convert every stored value every way,
// and compute the dock's value of every key.
#include "contract/ColorText.h"
#include "contract/DockValues.h"
#include "contract/SettingsFile.h"
#include "contract/SettingsKeys.h"
#include "contract/ValueConversion.h"
#include "platform/foundation/DeviceFiles.h"

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

namespace {

// The host path of the settings file under a fresh device root. Inputs are
// written there plainly: an atomic, flushed replace would only slow the fuzzer.
std::filesystem::path settingsHostPath() {
    std::string pattern = (std::filesystem::temp_directory_path() / "orrery-fuzz-settings-XXXXXX").string();
    if (!mkdtemp(pattern.data())) std::abort();
    foundation::setDeviceRoot(pattern);
    const auto path = foundation::hostPath(contract::settingsFilePath());
    if (!path) std::abort();
    std::filesystem::create_directories(path->parent_path());
    return *path;
}

void convertEveryWay(const foundation::PlistValue& value) {
    (void)contract::toInteger(&value);
    (void)contract::toReal(&value);
    (void)contract::toBoolean(&value);
    (void)contract::readStoredColorSettingsSide(&value);
    (void)contract::readStoredColorDockSide(&value);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const std::filesystem::path path = settingsHostPath();
    // A new file each time: an in-place rewrite of the same size may keep the
    // stamp that lets a read reuse the last parse.
    std::filesystem::remove(path);
    std::ofstream(path, std::ios::binary | std::ios::trunc).write(reinterpret_cast<const char*>(data),
                                                                  std::streamsize(size));

    const auto settings = contract::readSettings();
    if (settings) {
        for (const auto& [key, value] : *settings) convertEveryWay(value);
        (void)contract::editOrientation(settings);
    }
    for (const contract::KeyDescriptor& entry : contract::settingsKeys()) (void)contract::dockValue(entry, settings);
    return 0;
}
