/*
 * Answers for the simulated device's own applications: the list, icon images and removal come from
 * its files, and the dock from the stock list. No state is kept between calls.
 */
#include "device/springboard/ApplicationSource.h"
#include "device/springboard/SpringBoard.h"

namespace springboard {

std::vector<device::InstalledApp> StockApplicationSource::applications() { return device::readInstalledApps(); }

std::vector<std::string> StockApplicationSource::dockIdentifiers(bool pad) { return stockDockIdentifiers(pad); }

ui::Image::Ptr StockApplicationSource::iconImage(const device::InstalledApp& app, IconSize size) {
    return ui::Image::imageWithContentsOfFile(iconPath(app, size));
}

std::string StockApplicationSource::iconPath(const device::InstalledApp& app, IconSize size) {
    // Only Small selects the small file; any other size gets the regular icon path.
    return size == IconSize::Small ? app.smallIconPath() : app.iconPath();
}

// The device has no processes of its own: a launched application runs at once.
bool StockApplicationSource::launch(const device::InstalledApp&, bool running) { return !running; }

bool StockApplicationSource::remove(const device::InstalledApp& app) { return device::removeAppBundle(app); }

}  // namespace springboard
