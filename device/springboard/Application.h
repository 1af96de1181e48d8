// Applications and the application controller of the home screen.
#pragma once

#include "device/apps/AppDirectory.h"
#include "device/springboard/HomeScreenSource.h"
#include "platform/runtime/Runtime.h"
#include "platform/ui/Image.h"

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace springboard {

class IconView;

// One installed application ("SBApplication").
class Application : public runtime::Object {
public:
    using Ptr = std::shared_ptr<Application>;
    // `source` outlives the application (the controller holds both).
    Application(device::InstalledApp info, HomeScreenSource& source) : info_(std::move(info)), source_(source) {}
    const char* className() const override { return "SBApplication"; }

    const device::InstalledApp& info() const { return info_; }
    const std::string& bundleIdentifier() const { return info_.bundleIdentifier; }
    const std::string& displayName() const { return info_.displayName; }
    bool isHidden() const { return info_.hidden; }

    // The badge as the host stores it: nil, an integer or a text.
    const runtime::Value& badge() const { return badge_; }
    // The badge as a count: an integer as it is, a text by its leading
    // digits (0 without), nil as 0.
    std::int64_t badgeCount() const;
    // The badge as drawn: the number or the text.
    std::string badgeText() const;
    // The host's own badge step: stores the value and refreshes every live
    // icon view of this application.
    void storeBadge(runtime::Value badge);

    // The icon artwork from the source, loaded once; null when missing.
    ui::Image::Ptr iconImage();
    ui::Image::Ptr smallIconImage();
    std::string iconPath(IconSize size) const { return source_.iconPath(info_, size); }

    bool isRunning() const { return running_; }
    void setRunning(bool r) { running_ = r; }

    // The home screen's own icon views of this application (kept weakly), for
    // badge refreshes and for removal at uninstall. Icon views that others
    // made keep the badge they were given.
    void addIconView(const std::shared_ptr<IconView>& view);
    std::vector<std::shared_ptr<IconView>> liveIconViews();

private:
    device::InstalledApp info_;
    HomeScreenSource& source_;
    runtime::Value badge_;
    ui::Image::Ptr iconImage_, smallIconImage_;
    std::atomic<bool> running_{false};
    std::vector<std::weak_ptr<IconView>> iconViews_;
};

// The installed applications ("SBApplicationController").
class ApplicationController : public runtime::Object {
public:
    using Ptr = std::shared_ptr<ApplicationController>;
    // The applications the source has at boot.
    explicit ApplicationController(std::shared_ptr<HomeScreenSource> source);
    const char* className() const override { return "SBApplicationController"; }

    // In the directory's order, hidden applications included.
    const std::vector<Application::Ptr>& applications() const { return apps_; }
    Application::Ptr applicationWithBundleIdentifier(const std::string& identifier) const;
    HomeScreenSource& source() const { return *source_; }

    // An application that appeared after boot, at the end; the existing one
    // when the identifier is taken.
    Application::Ptr addApplication(device::InstalledApp info);

    // The host's own uninstall step: forgets the application, has the source
    // remove its files (the device: the bundle folder) and takes its icon views off the screen; then calls the
    // removal listener (the icon model and the pages forget it).
    void removeApplication(const Application::Ptr& app);
    void setRemovalListener(std::function<void(const Application::Ptr&)> listener) { onRemoved_ = std::move(listener); }

private:
    std::shared_ptr<HomeScreenSource> source_;
    std::vector<Application::Ptr> apps_;
    std::function<void(const Application::Ptr&)> onRemoved_;
};

// Registers "SBApplication" and "SBApplicationController" with their host
// operations; the class-side ones answer through `controller` (nil while it
// returns null).
void registerApplicationClasses(std::function<ApplicationController::Ptr()> controller);

}  // namespace springboard
