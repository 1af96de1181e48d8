// The installed-applications directory of the device: one bundle folder per
// application under "/Applications", each with its "Info.plist" and icon PNGs.
// The one reader of those folders for every application of the device, and
// the source the platform's applications directory gets in a device process.
// The folders are read once per change of "/Applications" (a bundle added,
// removed or replaced; the installers here do each by a rename there), and
// then only the bundles whose Info.plist changed; a change this process makes
// itself is applied without reading anything. A bundle edited in place by
// another process, without a rename in "/Applications", shows at the next
// change there. Folders whose names start with "." are installers' work in
// progress and never listed.
#pragma once

#include "platform/foundation/DeviceFiles.h"
#include "platform/ui/ApplicationDirectory.h"

#include <map>
#include <memory>
#include <optional>
#include <string>

namespace device {

inline constexpr const char* kApplicationsFolder = "/Applications";
inline constexpr const char* kInfoPlistName = "Info.plist";
inline constexpr const char* kIconFileName = "Icon@2x.png";            // 120 x 120 pixels
inline constexpr const char* kSmallIconFileName = "Icon-Small@2x.png";  // 58 x 58 pixels
inline constexpr int kSmallIconPixels = 58;
// Info.plist tag list marking an application that gets no home-screen icon.
inline constexpr const char* kAppTagsKey = "SBAppTags";
inline constexpr const char* kHiddenTag = "hidden";
// Held by whoever adds or removes a bundle, so that each sees the others' work whole.
inline constexpr const char* kInstallersLock = "/var/mobile/Library/Caches/StockApplications.lock";

// `location` is the bundle folder's device path, e.g. "/Applications/Mail.app".
using InstalledApp = ui::InstalledApplication;

std::string iconPath(const InstalledApp& app);
std::string smallIconPath(const InstalledApp& app);

class AppDirectory : public ui::ApplicationSource {
public:
    // Every bundle with a readable Info.plist naming a CFBundleIdentifier, in
    // folder-name order; other folders are skipped.
    ui::ApplicationListing::Ptr listing() override;
    // The bundle's icon file nearest in size to `pixels`.
    ui::Image::Ptr iconImage(const InstalledApp& app, int pixels) override;

    // The installed bundle naming `bundleIdentifier`, if any: a look-up in
    // what was read, after a look at whether "/Applications" changed.
    std::optional<InstalledApp> find(const std::string& bundleIdentifier);

    // What reading has cost so far in this process.
    struct Reads {
        std::size_t scans = 0;       // listings of "/Applications"
        std::size_t infoPlists = 0;  // Info.plist files read
    };
    const Reads& reads() const { return reads_; }

    // The bundle folder `location` was added (or replaced) or removed by this
    // process, holding kInstallersLock since before its last look (find or
    // listing): applied to what was read, nothing else read again.
    void noteInstalled(const std::string& location);
    void noteRemoved(const std::string& location);

private:
    struct Bundle {
        foundation::DeviceFileStamp infoStamp;
        std::optional<InstalledApp> app;  // nothing: no usable Info.plist
    };
    void refreshIfChanged();
    void rescan();
    Bundle readBundle(const std::string& folderName, const foundation::DeviceFileStamp& infoStamp);
    void adoptFolderStamp();

    std::filesystem::path root_;
    std::optional<foundation::DeviceFileStamp> folderStamp_;
    bool scanned_ = false;
    std::map<std::string, Bundle> bundles_;              // by folder name
    std::map<std::string, std::string> folderOf_;       // bundle identifier -> folder name
    ui::ApplicationListing::Ptr listing_;               // null: to be made from bundles_
    Reads reads_;
};

// The process's directory of the device (one per process, following the device root).
const std::shared_ptr<AppDirectory>& appDirectory();

// The applications folder exists (the device has been set up).
bool applicationsFolderExists();
ui::ApplicationListing::Ptr installedApps();
std::optional<InstalledApp> findInstalledApp(const std::string& bundleIdentifier);
// Deletes the bundle folder and everything in it, links never followed;
// false when it could not.
bool removeAppBundle(const InstalledApp& app);

}  // namespace device
