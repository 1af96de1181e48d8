// The installed-applications directory of the device: one bundle folder per
// application under "/Applications", each with its "Info.plist" and icon PNGs.
// The one reader of those folders for every application of the device: the
// home screen reads it at boot and removes a bundle on uninstall; the Settings
// application reads it afresh whenever a page asks.
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace device {

inline constexpr const char* kApplicationsFolder = "/Applications";
inline constexpr const char* kInfoPlistName = "Info.plist";
inline constexpr const char* kIconFileName = "Icon@2x.png";            // 120 x 120 pixels
inline constexpr const char* kSmallIconFileName = "Icon-Small@2x.png";  // 58 x 58 pixels
// Info.plist tag list marking an application that gets no home-screen icon.
inline constexpr const char* kAppTagsKey = "SBAppTags";
inline constexpr const char* kHiddenTag = "hidden";

struct InstalledApp {
    std::string bundleIdentifier;
    std::string displayName;  // the bundle identifier when the bundle names none
    std::string bundlePath;   // device path, e.g. "/Applications/Mail.app"
    bool hidden = false;

    std::string iconPath() const { return bundlePath + "/" + kIconFileName; }
    std::string smallIconPath() const { return bundlePath + "/" + kSmallIconFileName; }
};

// The applications folder exists (the device has been set up).
bool applicationsFolderExists();
// Every bundle with a readable Info.plist naming a CFBundleIdentifier, in
// folder-name order; other folders are skipped.
std::vector<InstalledApp> readInstalledApps();
// The installed bundle naming `bundleIdentifier`, if any.
std::optional<InstalledApp> findInstalledApp(const std::string& bundleIdentifier);
// Deletes the bundle folder and everything in it; false when it could not.
bool removeAppBundle(const InstalledApp& app);

}  // namespace device
