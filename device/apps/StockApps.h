// The applications a new device comes with, and their icon artwork.
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace device {

struct Rgb {
    double r, g, b;
};

struct StockApp {
    std::string bundleIdentifier;
    std::string displayName;
    std::string folderName;  // "Mail" -> "/Applications/Mail.app"
    std::string glyph;       // drawn in white on the icon
    Rgb top, bottom;         // the icon's gradient
    bool hidden = false;     // system services: installed, but no home-screen icon
};

const std::vector<StockApp>& stockApps();

// Installs the stock set (bundle folders, Info.plist, icon PNGs) when the
// device has no applications folder yet; a process that calls it while
// another installs waits and finds the set whole. Returns false when a file could not
// be written; `problem` then says which.
bool installStockAppsIfMissing(std::string& problem);

// Writes the app's bundle (Info.plist and icon PNGs) under "/Applications",
// replacing one of the same identifier. False when a file could not be
// written or removed; `problem` then says which.
bool installApp(const StockApp& app, std::string& problem);

// An application installed later (not a stock one): its folder named after
// its identifier, its glyph the name's first letter, colours picked by the
// identifier. The identifier must be a valid bundle identifier.
StockApp appToInstall(const std::string& bundleIdentifier, const std::string& displayName);
// Letters, digits, ".", "-" and "_", not starting with "."; nothing else
// may name a bundle folder.
bool isValidBundleIdentifier(const std::string& text);

// The app's icon drawn as a PNG of `pixels` x `pixels`; nothing when cairo fails.
std::optional<std::string> iconPng(const StockApp& app, int pixels);

}  // namespace device
