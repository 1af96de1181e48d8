/*
 * Feeds the home screen from the desktop: entries become installed applications, windows decide
 * which are running, and launcher badges become application badges. Each change callback compares
 * the new state with the stored one and tells the listener the differences. Icons are looked up in
 * the theme by the entry's icon name at the pixel size needed. Windows and badges are optional;
 * without them those reports stay away and a launch always starts the program.
 */
#include "desktop/host/DesktopHomeScreenSource.h"

#include "desktop/icons/IconImage.h"
#include "desktop/windows/WindowMatching.h"
#include "platform/foundation/RunLoop.h"

#include <cmath>
#include <iostream>
#include <utility>

namespace desktop {
namespace {

// Builds a fresh immutable listing, so a holder of an earlier one keeps it unchanged. An entry
// without a name shows its ID.
ui::ApplicationListing::Ptr listingOf(const std::vector<DesktopApplication>& entries) {
    std::vector<ui::InstalledApplication> apps;
    for (const auto& entry : entries)
        apps.push_back({entry.id, entry.name.empty() ? entry.id : entry.name, false, entry.path});
    return std::make_shared<const ui::ApplicationListing>(std::move(apps));
}

// Converts points to whole pixels, at least 1: 60 points at scale 1.5 give 90.
int artworkPixels(double points, double scale) { return std::max(1, int(std::lround(points * scale))); }

}  // namespace

DesktopHomeScreenSource::DesktopHomeScreenSource(double scale, std::unique_ptr<RunningWindows> windows,
                                                 std::unique_ptr<LauncherEntryBadges> badges)
    : scale_(scale),
      loop_(foundation::RunLoop::main()),
      applications_(loop_),
      windows_(std::move(windows)),
      badges_(std::move(badges)),
      listing_(listingOf(applications_.applications())) {
    applications_.onChanged([this] { entriesChanged(); });
    if (windows_) {
        // Takes the windows already open as the starting state, so the first change reports
        // differences from it.
        running_ = runningApplicationIds(windows_->windows(), applications_.applications());
        windows_->onChanged([this] { windowsChanged(); });
    }
    if (badges_) {
        badges_->onBadge([this](const std::string& id, std::optional<std::int64_t> count) {
            // A null count is passed on as an empty value, which is how a cleared badge reaches
            // the listener.
            if (listener_) listener_->applicationBadgeChanged(id, count ? runtime::Value(*count) : runtime::Value());
        });
    }
}

DesktopHomeScreenSource::~DesktopHomeScreenSource() = default;

ui::ApplicationListing::Ptr DesktopHomeScreenSource::listing() { return listing_; }

// The entries come and go as an install and an uninstall do on the phone.
void DesktopHomeScreenSource::entriesChanged() {
    // Keeps the old listing alive for the comparison. An entry edited under the same ID is in both
    // listings, so it is reported neither as removed nor as installed.
    auto before = listing_;
    listing_ = listingOf(applications_.applications());  // a new listing: the directory draws its icons anew
    if (!listener_) return;
    for (const auto& app : before->applications())
        if (!listing_->contains(app.bundleIdentifier)) listener_->applicationRemoved(app.bundleIdentifier);
    for (const auto& app : listing_->applications())
        if (!before->contains(app.bundleIdentifier)) listener_->applicationInstalled(app);
    // Which application a window belongs to depends on the entries too, so the running set is
    // worked out again even though no window changed.
    windowsChanged();
}

void DesktopHomeScreenSource::windowsChanged() {
    if (!windows_) return;
    auto now = runningApplicationIds(windows_->windows(), applications_.applications());
    // The stored set is replaced before the listener is told, and kept current even without a
    // listener.
    auto was = std::exchange(running_, now);
    if (!listener_) return;
    for (const auto& id : was)
        if (!now.contains(id)) listener_->applicationRunningChanged(id, false);
    for (const auto& id : now)
        if (!was.contains(id)) listener_->applicationRunningChanged(id, true);
}

std::vector<std::string> DesktopHomeScreenSource::dockIdentifiers(bool padIdiom) {
    std::vector<std::string> row;
    // The row takes the first entries in listing order, and fewer when the listing is shorter.
    std::size_t count = padIdiom ? 6 : 4;
    for (const auto& app : listing_->applications()) {
        if (row.size() == count) break;
        row.push_back(app.bundleIdentifier);
    }
    return row;
}

std::optional<std::string> DesktopHomeScreenSource::iconFile(const std::string& id, int pixels) const {
    const DesktopApplication* entry = applications_.find(id);
    if (!entry || entry->icon.empty()) return std::nullopt;
    // Theme lookups take a whole-number scale, so a fractional one is rounded up: at 1.5, an icon
    // of 90 pixels is looked up as size 45 at scale 2. The small subtraction keeps a scale a hair
    // above 2 from becoming 3.
    int scale = std::max(1, int(std::ceil(scale_ - 1e-9)));
    return theme_.lookup(entry->icon, std::max(1, pixels / scale), scale);
}

ui::Image::Ptr DesktopHomeScreenSource::iconImage(const device::InstalledApp& app, int pixels) {
    if (pixels <= 0) return nullptr;
    auto file = iconFile(app.bundleIdentifier, pixels);
    // The caller asked in pixels, so the image gets scale 1; artwork() passes the display's scale
    // instead, so its image measures in points.
    return file ? loadIconImage(*file, pixels, 1.0) : nullptr;
}

ui::Image::Ptr DesktopHomeScreenSource::artwork(const device::InstalledApp& app, springboard::IconSize size) {
    int pixels = artworkPixels(springboard::iconPoints(size), scale_);
    auto file = iconFile(app.bundleIdentifier, pixels);
    return file ? loadIconImage(*file, pixels, scale_) : nullptr;
}

std::string DesktopHomeScreenSource::iconPath(const device::InstalledApp& app, springboard::IconSize size) {
    return iconFile(app.bundleIdentifier, artworkPixels(springboard::iconPoints(size), scale_)).value_or("");
}

// An application with a window is brought forward instead, as docks do.
bool DesktopHomeScreenSource::launch(const device::InstalledApp& app, bool) {
    if (windows_) {
        if (auto window =
                windowForApplication(app.bundleIdentifier, windows_->windows(), applications_.applications())) {
            // The existing window is activated and no second copy is started.
            windows_->activate(*window);
            return false;
        }
    }
    std::string error;
    // A failed start is written to the error stream; the caller gets the same false as after a
    // successful one.
    if (!applications_.launch(app.bundleIdentifier, error))
        std::cerr << "orrery-desktop: cannot start " << app.displayName << ": " << error << std::endl;
    return false;  // it runs once its window shows
}

}  // namespace desktop
