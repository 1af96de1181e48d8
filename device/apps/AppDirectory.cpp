/*
 * Builds the list of installed applications from the bundle folders on disk. Nothing is cached:
 * each lookup lists the folder and parses the property lists again, so a bundle added or removed
 * shows up at the next call. Device paths go through hostPath before the file system is touched.
 */
#include "device/apps/AppDirectory.h"

#include "platform/foundation/DeviceFiles.h"
#include "platform/foundation/PropertyList.h"

#include <algorithm>
#include <filesystem>
#include <system_error>

namespace device {
namespace {

const std::string* stringFor(const foundation::PlistDict& info, const char* key) {
    auto it = info.find(key);
    return it == info.end() ? nullptr : it->second.string();
}

// A missing tag list, or a value that is not an array, means not hidden; entries that are not
// strings are passed over.
bool hasHiddenTag(const foundation::PlistDict& info) {
    auto it = info.find(kAppTagsKey);
    if (it == info.end() || !it->second.array()) return false;
    const auto& tags = *it->second.array();
    return std::any_of(tags.begin(), tags.end(),
                       [](const foundation::PlistValue& tag) { return tag.string() && *tag.string() == kHiddenTag; });
}

std::optional<InstalledApp> readBundle(const std::string& bundlePath) {
    auto bytes = foundation::readDeviceFile(bundlePath + "/" + kInfoPlistName);
    if (!bytes) return std::nullopt;
    auto info = foundation::parsePlistDict(*bytes);
    if (!info) return std::nullopt;
    const std::string* identifier = stringFor(*info, "CFBundleIdentifier");
    if (!identifier || identifier->empty()) return std::nullopt;
    const std::string* name = stringFor(*info, "CFBundleDisplayName");
    // A missing or empty display name falls back to the identifier, which is known to be non-empty
    // by now.
    return InstalledApp{*identifier, name && !name->empty() ? *name : *identifier, bundlePath, hasHiddenTag(*info)};
}

}  // namespace

bool applicationsFolderExists() {
    auto folder = foundation::hostPath(kApplicationsFolder);
    std::error_code error;
    return folder && std::filesystem::is_directory(*folder, error);
}

std::vector<InstalledApp> readInstalledApps() {
    std::vector<std::string> folderNames;
    auto folder = foundation::hostPath(kApplicationsFolder);
    std::error_code error;
    if (folder && std::filesystem::is_directory(*folder, error)) {
        for (const auto& entry : std::filesystem::directory_iterator(*folder, error)) {
            if (entry.is_directory(error)) folderNames.push_back(entry.path().filename().string());
        }
    }
    // Directory iteration has no fixed order, so sorting is what makes the result the same on each
    // run. The comparison is by bytes: "Zoo.app" comes before "mail.app".
    std::sort(folderNames.begin(), folderNames.end());
    std::vector<InstalledApp> apps;
    for (const auto& name : folderNames) {
        if (auto app = readBundle(std::string(kApplicationsFolder) + "/" + name)) apps.push_back(std::move(*app));
    }
    return apps;
}

// If two bundles name the same identifier, the first in folder-name order wins.
std::optional<InstalledApp> findInstalledApp(const std::string& bundleIdentifier) {
    for (auto& app : readInstalledApps()) {
        if (app.bundleIdentifier == bundleIdentifier) return std::move(app);
    }
    return std::nullopt;
}

// A folder that is already gone counts as removed, since remove_all reports no error for it.
bool removeAppBundle(const InstalledApp& app) {
    auto bundle = foundation::hostPath(app.bundlePath);
    if (!bundle) return false;
    std::error_code error;
    std::filesystem::remove_all(*bundle, error);
    return !error;
}

}  // namespace device
