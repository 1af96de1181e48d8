/*
 * Mirrors a built folder tree into the device's bundle folder and stops at the first entry that
 * reports an error. File times alone decide what is copied, so the copy step and the comparison
 * depend on each other: a copy takes over its source's time. Nothing is ever removed from the
 * installed folder, so a file that the build no longer has stays there.
 */
#include "device/settings-app/BundleInstaller.h"

#include "platform/foundation/DeviceFiles.h"

#include <system_error>

namespace device::settingsapp {
namespace {

namespace fs = std::filesystem;

bool isNewer(const fs::path& source, const fs::path& target) {
    std::error_code error;
    auto targetTime = fs::last_write_time(target, error);
    // A target whose time cannot be read, such as one not installed yet, counts as older. Equal
    // times do not count as newer.
    return error || fs::last_write_time(source, error) > targetTime;
}

// The copy keeps the build's time, so an unchanged build is not copied again.
bool replaceWithCopy(const fs::path& source, const fs::path& target, std::error_code& error) {
    fs::path partial = target;
    // The partial file lies beside the target, so the rename stays within one folder and replaces
    // the target in one step.
    partial += ".installing";
    fs::copy_file(source, partial, fs::copy_options::overwrite_existing, error);
    if (!error) fs::last_write_time(partial, fs::last_write_time(source, error), error);
    if (!error) fs::rename(partial, target, error);
    if (error) {
        // The clean-up has its own error code, so that it cannot overwrite the one the caller
        // reports.
        std::error_code ignored;
        fs::remove(partial, ignored);
    }
    return !error;
}

}  // namespace

bool installBundleIfNewer(const fs::path& builtBundle, std::string& problem) {
    auto installed = foundation::hostPath(kBundleDevicePath);
    std::error_code error;
    if (!installed || !fs::is_directory(builtBundle, error)) {
        problem = "no settings bundle at " + builtBundle.string();
        return false;
    }
    for (const auto& entry : fs::recursive_directory_iterator(builtBundle, error)) {
        fs::path target = *installed / fs::relative(entry.path(), builtBundle, error);
        if (entry.is_directory(error)) {
            fs::create_directories(target, error);
        } else if (entry.is_regular_file(error) && isNewer(entry.path(), target)) {
            fs::create_directories(target.parent_path(), error);
            replaceWithCopy(entry.path(), target, error);
        }
        if (error) {
            problem = "cannot install " + entry.path().string() + " into the device: " + error.message();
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
