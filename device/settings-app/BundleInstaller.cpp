#include "device/settings-app/BundleInstaller.h"

#include "platform/foundation/DeviceFiles.h"

#include <fstream>
#include <sstream>
#include <system_error>

#include <sys/stat.h>

namespace device::settingsapp {
namespace {

namespace fs = std::filesystem;

// Held by every installer of the bundle on the device, so that two Settings
// applications booting at once copy each file once and never meet half-way.
constexpr const char* kBundleInstallLock = "/var/mobile/Library/Caches/SettingsBundle.lock";

std::optional<timespec> modifiedTime(const fs::path& hostFile) {
    struct stat info {};
    if (stat(hostFile.c_str(), &info) != 0) return std::nullopt;
    return info.st_mtim;
}

bool isNewer(const timespec& source, const std::string& target) {
    auto installed = foundation::deviceFileStamp(target);
    if (!installed) return true;
    const timespec& t = installed->modified;
    return source.tv_sec != t.tv_sec ? source.tv_sec > t.tv_sec : source.tv_nsec > t.tv_nsec;
}

std::optional<std::string> hostFileContents(const fs::path& hostFile) {
    std::ifstream in(hostFile, std::ios::binary);
    std::ostringstream bytes;
    if (!(in && bytes << in.rdbuf())) return std::nullopt;
    return std::move(bytes).str();
}

// The copy replaces the file whole (the process that has the old plug-in
// loaded keeps it) and keeps the build's time, so an unchanged build is not
// copied again.
bool copyIfNewer(const fs::path& source, const std::string& target) {
    auto time = modifiedTime(source);
    if (!time) return false;
    if (!isNewer(*time, target)) return true;
    auto bytes = hostFileContents(source);
    return bytes && foundation::replaceDeviceFile(target, *bytes) && foundation::setDeviceFileModified(target, *time);
}

}  // namespace

bool installBundleIfNewer(const fs::path& builtBundle, std::string& problem) {
    std::error_code error;
    if (!fs::is_directory(builtBundle, error)) {
        problem = "no settings bundle at " + builtBundle.string();
        return false;
    }
    foundation::DeviceFileLock lock(kBundleInstallLock);
    if (!foundation::createDeviceFolder(kBundleDevicePath)) {
        problem = std::string("cannot make the bundle folder ") + kBundleDevicePath + " in the device";
        return false;
    }
    for (auto it = fs::recursive_directory_iterator(builtBundle, error); !error && it != fs::recursive_directory_iterator();
         it.increment(error)) {
        const std::string target =
            std::string(kBundleDevicePath) + "/" + fs::relative(it->path(), builtBundle, error).generic_string();
        bool copied = true;
        if (it->is_directory(error))
            copied = foundation::createDeviceFolder(target);
        else if (it->is_regular_file(error))
            copied = copyIfNewer(it->path(), target);
        if (error || !copied) {
            problem = "cannot install " + it->path().string() + " into the device as " + target +
                      (error ? ": " + error.message() : "");
            return false;
        }
    }
    if (error) {
        problem = "cannot read the settings bundle " + builtBundle.string() + ": " + error.message();
        return false;
    }
    return true;
}

}  // namespace device::settingsapp
