// The desktop as the home screen's source: the shown desktop entries (an
// entry added or removed while running reaches the home screen as an install
// or an uninstall), their icons from the user's icon theme at the dock's
// pixel scale, a launch through the entry (or the application's window
// activated when it has one), the running applications from the window
// system, and the badges applications announce on the session bus.
#pragma once

#include "desktop/applications/DesktopApplications.h"
#include "desktop/badges/LauncherEntryBadges.h"
#include "desktop/icons/IconTheme.h"
#include "desktop/windows/RunningWindows.h"
#include "device/springboard/HomeScreenSource.h"

#include <memory>
#include <set>
#include <string>

namespace desktop {

class DesktopHomeScreenSource final : public springboard::HomeScreenSource {
public:
    // `scale`: pixels per point of the dock. Windows and badges are optional
    // (null: none are seen; the problems were said by whoever made them).
    DesktopHomeScreenSource(double scale, std::unique_ptr<RunningWindows> windows,
                            std::unique_ptr<LauncherEntryBadges> badges);
    ~DesktopHomeScreenSource() override;

    ui::ApplicationListing::Ptr listing() override;
    ui::Image::Ptr iconImage(const device::InstalledApp& app, int pixels) override;
    std::vector<std::string> dockIdentifiers(bool padIdiom) override;
    ui::Image::Ptr artwork(const device::InstalledApp& app, springboard::IconSize size) override;
    std::string iconPath(const device::InstalledApp& app, springboard::IconSize size) override;
    bool launch(const device::InstalledApp& app, bool running) override;
    bool remove(const device::InstalledApp&) override { return true; }  // the entry is the user's, never deleted
    void setListener(Listener* listener) override { listener_ = listener; }

    // The ids the windows show running.
    const std::set<std::string>& runningIds() const { return running_; }

private:
    std::optional<std::string> iconFile(const std::string& id, int pixels) const;
    void entriesChanged();
    void windowsChanged();

    double scale_;
    foundation::RunLoop& loop_;
    DesktopApplications applications_;
    IconTheme theme_;
    std::unique_ptr<RunningWindows> windows_;
    std::unique_ptr<LauncherEntryBadges> badges_;
    ui::ApplicationListing::Ptr listing_;
    std::set<std::string> running_;
    Listener* listener_ = nullptr;
};

}  // namespace desktop
