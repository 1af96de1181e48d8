#include "device/springboard/HomeScreenSource.h"
#include "device/springboard/SpringBoard.h"

namespace springboard {

std::vector<std::string> StockHomeScreenSource::dockIdentifiers(bool pad) { return stockDockIdentifiers(pad); }

// The bundle's own files as they are.
ui::Image::Ptr StockHomeScreenSource::artwork(const device::InstalledApp& app, IconSize size) {
    return ui::Image::imageWithContentsOfFile(iconPath(app, size));
}

std::string StockHomeScreenSource::iconPath(const device::InstalledApp& app, IconSize size) {
    return size == IconSize::Small ? device::smallIconPath(app) : device::iconPath(app);
}

// The device has no processes of its own: a launched application runs at once.
bool StockHomeScreenSource::launch(const device::InstalledApp&, bool running) { return !running; }

bool StockHomeScreenSource::remove(const device::InstalledApp& app) { return device::removeAppBundle(app); }

}  // namespace springboard
