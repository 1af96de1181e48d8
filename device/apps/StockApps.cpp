/*
 * Holds the table of stock applications, draws their icons with cairo and writes applications as
 * bundle folders. An install goes through installLocked: a bundle of the same identifier is
 * removed, the new one is built in a dot-named folder beside its final place and renamed into it,
 * and the directory from appDirectory() is told of both changes. The two public installers differ
 * in how long they hold kInstallersLock: installApp for one bundle, installStockAppsIfMissing for
 * the whole table. A failure comes back as false with its text in `problem`.
 */
#include "device/apps/StockApps.h"

#include "device/apps/AppDirectory.h"
#include "platform/foundation/DeviceFiles.h"
#include "platform/foundation/PropertyList.h"

#include <cairo.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <functional>
#include <filesystem>
#include <memory>

namespace device {
// The table is built on the first call and stays for the life of the process, so references into
// it remain valid. appToInstall also uses it as a palette, picking by hash modulo its size (22
// entries), so adding, removing or reordering entries changes the colours other applications get.
const std::vector<StockApp>& stockApps() {
    static const std::vector<StockApp> apps = {
        {"com.apple.mobilephone", "Phone", "Phone", "\u260E", {0.45, 0.88, 0.40}, {0.10, 0.62, 0.18}},
        {"com.apple.mobilemail", "Mail", "Mail", "\u2709", {0.35, 0.72, 1.00}, {0.05, 0.38, 0.90}},
        {"com.apple.mobilesafari", "Browser", "Browser", "\u25C8", {0.40, 0.90, 0.95}, {0.05, 0.50, 0.70}},
        {"com.apple.Music", "Music", "Music", "\u266B", {1.00, 0.45, 0.55}, {0.85, 0.10, 0.30}},
        {"com.apple.MobileSMS", "Messages", "Messages", "Hi", {0.55, 0.95, 0.45}, {0.20, 0.70, 0.10}},
        {"com.apple.videos", "Videos", "Videos", "\u25B6", {0.30, 0.30, 0.45}, {0.08, 0.08, 0.18}},
        {"com.apple.mobilecal", "Calendar", "Calendar", "31", {1.00, 0.55, 0.35}, {0.90, 0.25, 0.15}},
        {"com.apple.mobileslideshow", "Photos", "Photos", "\u273F", {1.00, 0.85, 0.35}, {0.95, 0.55, 0.10}},
        {"com.apple.camera", "Camera", "Camera", "\u25C9", {0.70, 0.72, 0.76}, {0.35, 0.37, 0.42}},
        {"com.apple.weather", "Weather", "Weather", "\u2600", {0.45, 0.80, 1.00}, {0.15, 0.45, 0.85}},
        {"com.apple.mobiletimer", "Clock", "Clock", "\u25F7", {0.25, 0.25, 0.25}, {0.02, 0.02, 0.02}},
        {"com.apple.Maps", "Maps", "Maps", "\u27A4", {0.80, 0.90, 0.55}, {0.35, 0.65, 0.30}},
        {"com.apple.mobilenotes", "Notes", "Notes", "\u270E", {1.00, 0.95, 0.55}, {0.95, 0.78, 0.15}},
        {"com.apple.reminders", "Reminders", "Reminders", "\u2611", {0.95, 0.60, 0.95}, {0.60, 0.25, 0.75}},
        {"com.apple.Preferences", "Settings", "Settings", "\u2699", {0.62, 0.64, 0.68}, {0.38, 0.40, 0.45}},
        {"com.apple.AppStore", "Store", "Store", "S", {0.35, 0.80, 0.98}, {0.10, 0.35, 0.80}},
        {"com.apple.calculator", "Calculator", "Calculator", "\u00B1", {1.00, 0.70, 0.20}, {0.85, 0.40, 0.00}},
        {"com.apple.MobileAddressBook", "Contacts", "Contacts", "\u263A", {0.80, 0.65, 0.50}, {0.50, 0.35, 0.25}},
        {"com.apple.Diagnostics", "Diagnostics", "Diagnostics", "\u271A", {0.95, 0.35, 0.35}, {0.60, 0.05, 0.05}, true},
        {"com.apple.DataActivation", "Activation", "Activation", "A", {0.60, 0.60, 0.60}, {0.30, 0.30, 0.30}, true},
        {"com.apple.fieldtest", "Field Test", "FieldTest", "FT", {0.50, 0.50, 0.70}, {0.20, 0.20, 0.40}, true},
        {"com.apple.WebViewService", "Web View", "WebView", "W", {0.55, 0.65, 0.75}, {0.25, 0.35, 0.45}, true},
    };
    return apps;
}

namespace {

// The arcs run clockwise from the top right corner, because cairo's angles grow towards positive
// y, which points down; cairo joins them with the straight edges. At size 120 the radius is 27.
// The path is left for the caller to fill.
void roundedSquare(cairo_t* cr, double size) {
    double r = size * 0.225;  // corner radius of the platform's icon mask
    // Keeps cairo from drawing a line from an earlier current point to the first arc.
    cairo_new_sub_path(cr);
    cairo_arc(cr, size - r, r, r, -M_PI / 2, 0);
    cairo_arc(cr, size - r, size - r, r, 0, M_PI / 2);
    cairo_arc(cr, r, size - r, r, M_PI / 2, M_PI);
    cairo_arc(cr, r, r, r, M_PI, 3 * M_PI / 2);
    cairo_close_path(cr);
}

std::size_t characterCount(const std::string& utf8) {
    std::size_t count = 0;
    for (unsigned char c : utf8) count += (c & 0xC0) != 0x80;  // continuation bytes don't start a character
    return count;
}

void drawGlyph(cairo_t* cr, const std::string& glyph, double size) {
    cairo_select_font_face(cr, "DejaVu Sans", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_BOLD);
    // On a 120 pixel icon a single character is set at 66, and a longer glyph such as "31" or "FT"
    // at 50.4 so that it fits the width.
    double fontSize = size * (characterCount(glyph) > 1 ? 0.42 : 0.55);
    cairo_set_font_size(cr, fontSize);
    cairo_text_extents_t extents;
    cairo_text_extents(cr, glyph.c_str(), &extents);
    // Centres the ink itself: the bearings are the distance from the text origin to the ink, so
    // they are taken off. With size 120, width 60 and x_bearing 4 the origin goes to 30 - 4 = 26
    // and the ink starts at 30.
    cairo_move_to(cr, (size - extents.width) / 2 - extents.x_bearing, (size - extents.height) / 2 - extents.y_bearing);
    cairo_set_source_rgba(cr, 0, 0, 0, 0.25);
    cairo_text_path(cr, glyph.c_str());
    cairo_save(cr);
    cairo_translate(cr, 0, size * 0.02);
    cairo_fill(cr);
    cairo_restore(cr);
    // cairo_fill cleared the path and the current point with it, and cairo_restore does not bring
    // them back, so the text must be positioned again.
    cairo_move_to(cr, (size - extents.width) / 2 - extents.x_bearing, (size - extents.height) / 2 - extents.y_bearing);
    cairo_set_source_rgb(cr, 1, 1, 1);
    cairo_show_text(cr, glyph.c_str());
}

bool writeInfoPlist(const StockApp& app, const std::string& bundlePath) {
    foundation::PlistDict info{
        {"CFBundleIdentifier", app.bundleIdentifier},
        {"CFBundleDisplayName", app.displayName},
        {"CFBundleName", app.folderName},
        {"CFBundleIconFiles", foundation::PlistArray{kIconFileName, kSmallIconFileName}},
    };
    // A visible application gets no tags key at all, rather than an empty array.
    if (app.hidden) info[kAppTagsKey] = foundation::PlistArray{kHiddenTag};
    auto xml = foundation::toXmlPlist(info);
    return xml && foundation::replaceDeviceFile(bundlePath + "/" + kInfoPlistName, *xml);
}

// cairo hands over the PNG in successive pieces; `closure` is the string iconPng passed in.
// Appending by length keeps the zero bytes a PNG contains.
cairo_status_t appendBytes(void* closure, const unsigned char* data, unsigned int length) {
    static_cast<std::string*>(closure)->append(reinterpret_cast<const char*>(data), length);
    return CAIRO_STATUS_SUCCESS;
}

// The bundle written whole under `bundlePath`, which no one else writes.
bool writeBundle(const StockApp& app, const std::string& bundlePath, std::string& problem) {
    if (!foundation::createDeviceFolder(bundlePath) || !writeInfoPlist(app, bundlePath)) {
        problem = "cannot write " + bundlePath + "/" + kInfoPlistName;
        return false;
    }
    // Each size is drawn anew from the gradient and glyph, not scaled from the other, and the file
    // names match those listed under CFBundleIconFiles.
    for (auto [pixels, name] : {std::pair{120, kIconFileName}, std::pair{kSmallIconPixels, kSmallIconFileName}}) {
        auto png = iconPng(app, pixels);
        if (!png || !foundation::replaceDeviceFile(bundlePath + "/" + name, *png)) {
            problem = "cannot write the icons of " + bundlePath;
            return false;
        }
    }
    return true;
}

// Replaces a bundle of the same identifier by a bundle built aside and
// renamed into place; the caller holds the installers' lock.
bool installLocked(const StockApp& app, std::string& problem) {
    AppDirectory& directory = *appDirectory();
    // The search goes by identifier, so an installed bundle is replaced even when its folder has
    // another name than the new one.
    if (auto installed = directory.find(app.bundleIdentifier)) {
        const bool removed = foundation::removeDeviceTree(installed->location);
        directory.noteRemoved(installed->location);
        if (!removed) {
            problem = "cannot remove " + installed->location;
            return false;
        }
    }
    const std::string bundlePath = std::string(kApplicationsFolder) + "/" + app.folderName + ".app";
    // For the folder name "Mail" this is ".Mail.app.installing", in the same folder as "Mail.app",
    // so finishing the install takes a single rename and no copying.
    const std::string partial = std::string(kApplicationsFolder) + "/." + app.folderName + ".app.installing";
    auto clearAway = [&](const std::string& path) {
        if (foundation::removeDeviceTree(path)) return true;
        problem = "cannot remove " + path;
        return false;
    };
    // Left by an installer that was stopped, or a folder of that name without an Info.plist.
    if (!clearAway(partial) || !clearAway(bundlePath)) return false;
    if (!writeBundle(app, partial, problem)) {
        foundation::removeDeviceTree(partial);
        return false;
    }
    // This rename does not replace an existing target, which is why `bundlePath` had to be cleared
    // above.
    if (!foundation::renameDeviceFileNoReplace(partial, bundlePath)) {
        problem = "cannot move " + partial + " to " + bundlePath;
        foundation::removeDeviceTree(partial);
        return false;
    }
    // Told only after the rename, so the directory never hears of the partial folder.
    directory.noteInstalled(bundlePath);
    return true;
}

}  // namespace

// The results of the single cairo calls need no checks: a failed cairo object keeps its error and
// ignores further drawing, and the final write reports it. The smart pointers release all three
// objects on either return.
std::optional<std::string> iconPng(const StockApp& app, int pixels) {
    std::unique_ptr<cairo_surface_t, decltype(&cairo_surface_destroy)> surface(
        cairo_image_surface_create(CAIRO_FORMAT_ARGB32, pixels, pixels), cairo_surface_destroy);
    std::unique_ptr<cairo_t, decltype(&cairo_destroy)> cr(cairo_create(surface.get()), cairo_destroy);
    double size = pixels;
    std::unique_ptr<cairo_pattern_t, decltype(&cairo_pattern_destroy)> gradient(
        cairo_pattern_create_linear(0, 0, 0, size), cairo_pattern_destroy);
    cairo_pattern_add_color_stop_rgb(gradient.get(), 0, app.top.r, app.top.g, app.top.b);
    cairo_pattern_add_color_stop_rgb(gradient.get(), 1, app.bottom.r, app.bottom.g, app.bottom.b);
    roundedSquare(cr.get(), size);
    cairo_set_source(cr.get(), gradient.get());
    cairo_fill(cr.get());
    drawGlyph(cr.get(), app.glyph, size);
    cairo_surface_flush(surface.get());
    std::string png;
    if (cairo_surface_write_to_png_stream(surface.get(), appendBytes, &png) != CAIRO_STATUS_SUCCESS) return std::nullopt;
    return png;
}

// Takes the lock that installLocked expects its caller to hold.
bool installApp(const StockApp& app, std::string& problem) {
    foundation::DeviceFileLock lock(kInstallersLock);
    return installLocked(app, problem);
}

bool installStockAppsIfMissing(std::string& problem) {
    // Both applications of a device set it up at their first boot: the first
    // to take the lock installs, the other then finds every bundle whole.
    foundation::DeviceFileLock lock(kInstallersLock);
    // Checked only once the lock is held; before it, two processes could both find the folder
    // missing and both install.
    if (applicationsFolderExists()) return true;
    for (const auto& app : stockApps()) {
        // Stops at the first failure, leaving `problem` as that install set it. installLocked is
        // called directly because the lock is already held for the whole loop.
        if (!installLocked(app, problem)) return false;
    }
    return true;
}

// "com.apple.Maps" passes, while "../x" fails on both its leading dot and its slash. Barring
// slashes matters because appToInstall uses the identifier as a folder name. The empty check comes
// first, as front() needs at least one character.
bool isValidBundleIdentifier(const std::string& text) {
    auto allowed = [](char c) {
        return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '.' || c == '-' ||
               c == '_';
    };
    return !text.empty() && text.front() != '.' && std::all_of(text.begin(), text.end(), allowed);
}

StockApp appToInstall(const std::string& bundleIdentifier, const std::string& displayName) {
    const auto& palette = stockApps();
    const StockApp& colours = palette[std::hash<std::string>{}(bundleIdentifier) % palette.size()];
    // Counts the bytes of the first UTF-8 character: "notes" gives 1, while a name starting with
    // the bytes C3 89 gives 2, so the character is not cut in half.
    std::size_t firstLength = 1;
    while (firstLength < displayName.size() && (displayName[firstLength] & 0xC0) == 0x80) ++firstLength;
    std::string glyph = displayName.empty() ? "?" : displayName.substr(0, firstLength);
    // Only a one-byte character is raised to upper case, so "notes" gets "N". The cast is needed
    // because toupper is undefined for negative char values.
    if (glyph.size() == 1) glyph[0] = char(std::toupper(static_cast<unsigned char>(glyph[0])));
    return {bundleIdentifier, displayName, bundleIdentifier, glyph, colours.top, colours.bottom};
}

}  // namespace device
