/*
 * Connects the application folders to the platform's hooks for names and icons. The platform gets
 * functions rather than data, so the folders are read when it asks, not at registration.
 */
#include "device/apps/DirectoryServices.h"

#include "device/apps/AppDirectory.h"
#include "platform/foundation/InstalledApplications.h"
#include "platform/ui/ApplicationIcons.h"
#include "platform/ui/Screen.h"

#include <cairo.h>

namespace device {
namespace {

constexpr int kSmallIconPixels = 58;

foundation::ApplicationNames installedAppNames() {
    foundation::ApplicationNames names;
    for (auto& app : readInstalledApps()) names.emplace(std::move(app.bundleIdentifier), std::move(app.displayName));
    return names;
}

}  // namespace

// At scale 2, 29 points are 58 pixels and use the small icon, while 30 points need 60 and use the
// large one. Written as !(points > 0), the test also turns away NaN.
ui::Image::Ptr installedAppIcon(const std::string& bundleIdentifier, double points) {
    auto app = findInstalledApp(bundleIdentifier);
    if (!app || !(points > 0)) return nullptr;
    double scale = ui::Screen::main().scale();
    auto source = ui::Image::imageWithContentsOfFile(points * scale <= kSmallIconPixels ? app->smallIconPath()
                                                                                        : app->iconPath());
    if (!source) return nullptr;
    return ui::Image::draw({points, points}, scale, [&](cairo_t* cr) {
        cairo_surface_t* pixels = source->makeSurface();
        // Maps the file's pixels to points: a 58-pixel icon at 29 points is scaled by 0.5.
        cairo_scale(cr, points / source->pixelWidth(), points / source->pixelHeight());
        cairo_set_source_surface(cr, pixels, 0, 0);
        cairo_pattern_set_filter(cairo_get_source(cr), CAIRO_FILTER_GOOD);
        cairo_paint(cr);
        cairo_surface_destroy(pixels);
    });
}

void registerInstalledApplicationsServices() {
    foundation::setInstalledApplicationsSource(installedAppNames);
    ui::setApplicationIconSource(installedAppIcon);
}

}  // namespace device
