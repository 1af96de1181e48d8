/*
 * Keeps an in-memory picture of the applications folder and brings it up to date only when needed.
 * listing() and find() first compare the folder's stamp with the last one seen; a difference leads
 * to a rescan, which reuses every bundle whose Info.plist stamp is unchanged. noteInstalled() and
 * noteRemoved() apply this process's own changes to the same maps and then adopt the new folder
 * stamp, so that those changes cause no rescan. bundles_ and folderOf_ must change together, and
 * listing_ is dropped whenever they do.
 */
#include "device/apps/AppDirectory.h"

#include "platform/foundation/PropertyList.h"

#include <algorithm>

namespace device {
namespace {

// Null both when the key is missing and when its value is not a string.
const std::string* stringFor(const foundation::PlistDict& info, const char* key) {
    auto it = info.find(key);
    return it == info.end() ? nullptr : it->second.string();
}

bool hasHiddenTag(const foundation::PlistDict& info) {
    auto it = info.find(kAppTagsKey);
    if (it == info.end() || !it->second.array()) return false;
    const auto& tags = *it->second.array();
    return std::any_of(tags.begin(), tags.end(),
                       [](const foundation::PlistValue& tag) { return tag.string() && *tag.string() == kHiddenTag; });
}

std::string bundlePath(const std::string& folderName) { return std::string(kApplicationsFolder) + "/" + folderName; }

std::string infoPlistPath(const std::string& folderName) { return bundlePath(folderName) + "/" + kInfoPlistName; }

// The folder name of a bundle's device path, or "" when it is not one of "/Applications".
std::string folderNameOf(const std::string& location) {
    // The closing slash keeps out siblings such as "/ApplicationsOld/X". "/Applications/Mail.app"
    // gives "Mail.app", while a deeper path such as "/Applications/Mail.app/Info.plist" gives "".
    const std::string prefix = std::string(kApplicationsFolder) + "/";
    if (location.compare(0, prefix.size(), prefix) != 0) return "";
    std::string name = location.substr(prefix.size());
    return name.find('/') == std::string::npos ? name : "";
}

// Folders whose names start with "." are installers' work in progress.
bool isBundleFolderName(const std::string& name) { return !name.empty() && name.front() != '.'; }

}  // namespace

std::string iconPath(const InstalledApp& app) { return app.location + "/" + kIconFileName; }
std::string smallIconPath(const InstalledApp& app) { return app.location + "/" + kSmallIconFileName; }

AppDirectory::Bundle AppDirectory::readBundle(const std::string& folderName,
                                              const foundation::DeviceFileStamp& infoStamp) {
    Bundle bundle{infoStamp, std::nullopt};
    ++reads_.infoPlists;
    auto bytes = foundation::readDeviceFile(infoPlistPath(folderName));
    auto info = bytes ? foundation::parsePlistDict(*bytes) : std::nullopt;
    const std::string* identifier = info ? stringFor(*info, "CFBundleIdentifier") : nullptr;
    // A bundle without a usable identifier is still returned with its stamp. It is then remembered
    // as unusable, and its Info.plist is not read again until that stamp changes.
    if (!identifier || identifier->empty()) return bundle;
    const std::string* name = stringFor(*info, "CFBundleDisplayName");
    // The identifier stands in for a display name that is missing or empty.
    bundle.app = InstalledApp{*identifier, name && !name->empty() ? *name : *identifier, hasHiddenTag(*info),
                              bundlePath(folderName)};
    return bundle;
}

void AppDirectory::rescan() {
    ++reads_.scans;
    std::map<std::string, Bundle> bundles;
    if (auto entries = foundation::listDeviceFolder(kApplicationsFolder)) {
        for (const auto& entry : *entries) {
            if (!entry.folder || !isBundleFolderName(entry.name)) continue;
            auto infoStamp = foundation::deviceFileStamp(infoPlistPath(entry.name));
            if (!infoStamp) continue;
            auto known = bundles_.find(entry.name);
            // An unchanged bundle is moved out of the old map, which is replaced as a whole after
            // the loop.
            if (known != bundles_.end() && known->second.infoStamp == *infoStamp)
                bundles.emplace(entry.name, std::move(known->second));
            else
                bundles.emplace(entry.name, readBundle(entry.name, *infoStamp));
        }
    }
    bundles_ = std::move(bundles);
    folderOf_.clear();
    // When two folders name the same identifier, the first in name order owns it: with "A.app" and
    // "B.app", find() gives "A.app", though listing() shows both.
    for (const auto& [folderName, bundle] : bundles_)
        if (bundle.app) folderOf_.try_emplace(bundle.app->bundleIdentifier, folderName);
    listing_.reset();
}

// Marks the folder's present state as already seen. A change by another process since the last
// look would be hidden by this, which is why the note methods need kInstallersLock.
void AppDirectory::adoptFolderStamp() { folderStamp_ = foundation::deviceFileStamp(kApplicationsFolder); }

void AppDirectory::refreshIfChanged() {
    const std::filesystem::path& root = foundation::deviceRoot();
    // Under another device root the same device paths mean other files, so no remembered stamp may
    // be matched against them.
    if (root != root_) {
        root_ = root;
        bundles_.clear();
        scanned_ = false;
    }
    auto stamp = foundation::deviceFileStamp(kApplicationsFolder);
    // scanned_ is needed besides the stamp: a missing folder has no stamp, which equals the
    // initial empty folderStamp_, and the first scan would be skipped.
    if (scanned_ && stamp == folderStamp_) return;
    // The stamp is taken before the scan: a change during it shows next time.
    folderStamp_ = stamp;
    scanned_ = true;
    rescan();
}

ui::ApplicationListing::Ptr AppDirectory::listing() {
    refreshIfChanged();
    if (!listing_) {
        std::vector<InstalledApp> apps;
        apps.reserve(bundles_.size());
        for (const auto& [folderName, bundle] : bundles_)
            if (bundle.app) apps.push_back(*bundle.app);
        // The listing is const and shared. A later change makes a new one, and callers holding the
        // old one keep it as it was.
        listing_ = std::make_shared<const ui::ApplicationListing>(std::move(apps));
    }
    return listing_;
}

std::optional<InstalledApp> AppDirectory::find(const std::string& bundleIdentifier) {
    refreshIfChanged();
    auto it = folderOf_.find(bundleIdentifier);
    if (it == folderOf_.end()) return std::nullopt;
    // Each folder in folderOf_ has an entry with an app in bundles_, so at() finds it.
    return bundles_.at(it->second).app;
}

ui::Image::Ptr AppDirectory::iconImage(const InstalledApp& app, int pixels) {
    // 58 pixels still takes the small file and 59 the large one, so the small icon is never
    // enlarged.
    return ui::Image::imageWithContentsOfFile(pixels <= kSmallIconPixels ? smallIconPath(app) : iconPath(app));
}

void AppDirectory::noteInstalled(const std::string& location) {
    const std::string folderName = folderNameOf(location);
    auto infoStamp = foundation::deviceFileStamp(infoPlistPath(folderName));
    if (folderName.empty() || !infoStamp) return noteRemoved(location);
    // A replaced bundle may name another identifier, so its old mapping has to go before the new
    // one is entered.
    noteRemoved(location);
    Bundle bundle = readBundle(folderName, *infoStamp);
    if (bundle.app) folderOf_.try_emplace(bundle.app->bundleIdentifier, folderName);
    bundles_.insert_or_assign(folderName, std::move(bundle));
    adoptFolderStamp();
}

void AppDirectory::noteRemoved(const std::string& location) {
    const std::string folderName = folderNameOf(location);
    auto it = bundles_.find(folderName);
    if (it != bundles_.end()) {
        if (it->second.app) {
            auto owner = folderOf_.find(it->second.app->bundleIdentifier);
            // The mapping goes only if this folder owns it: removing "B.app" must not hide an
            // "A.app" that owns the same identifier.
            if (owner != folderOf_.end() && owner->second == folderName) folderOf_.erase(owner);
        }
        bundles_.erase(it);
    }
    listing_.reset();
    adoptFolderStamp();
}

const std::shared_ptr<AppDirectory>& appDirectory() {
    static const std::shared_ptr<AppDirectory> directory = std::make_shared<AppDirectory>();
    return directory;
}

bool applicationsFolderExists() {
    auto stamp = foundation::deviceFileStamp(kApplicationsFolder);
    return stamp.has_value();
}

ui::ApplicationListing::Ptr installedApps() { return appDirectory()->listing(); }

std::optional<InstalledApp> findInstalledApp(const std::string& bundleIdentifier) {
    return appDirectory()->find(bundleIdentifier);
}

bool removeAppBundle(const InstalledApp& app) {
    // Held until the return, so the deletion and the note about it fall under one lock.
    foundation::DeviceFileLock lock(kInstallersLock);
    const bool removed = foundation::removeDeviceTree(app.location);
    appDirectory()->noteRemoved(app.location);
    return removed;
}

}  // namespace device
