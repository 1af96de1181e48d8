// The simulated Settings application: its window, the navigation controller
// the product's pages are shown in, the settings bundle loaded from the
// device root, and the device services the pages reach through the platform.
#pragma once

#include "device/settings-app/DeviceServices.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Window.h"

#include <filesystem>
#include <memory>
#include <string>

namespace device::settingsapp {

// The bundle's root page, created by this class name through the runtime.
inline constexpr const char* kRootPageClass = "OrrerySettingsListController";

class SettingsApplication {
public:
    // Installs the built bundle into the device root when it is newer, loads
    // it and makes the window. Nothing when any step fails; `problem` says why.
    static std::unique_ptr<SettingsApplication> boot(const std::filesystem::path& builtBundle, std::string& problem);
    ~SettingsApplication();
    SettingsApplication(const SettingsApplication&) = delete;
    SettingsApplication& operator=(const SettingsApplication&) = delete;

    ui::Window& window() const { return *window_; }
    const DeviceServices& services() const { return *services_; }
    // Null while no page of the product is open.
    ui::NavigationController* navigation() const { return navigation_.get(); }
    // The page on top of the stack, or null.
    ui::ViewController* topPage() const;
    // What the user sees: the controller presented over the top page, else the top page (or null).
    ui::ViewController* visibleController() const;

    // The user opens the product's entry: its root page, created anew, in a
    // new navigation controller (whatever was open goes away first).
    bool open(std::string& problem);
    // The product's pages go away (the user left them, or the interface restarted).
    void closePages();

    void layoutPass() const { window_->layoutIfNeeded(); }
    void touch(ui::TouchPhase phase, ui::Point inWindow) const;

private:
    explicit SettingsApplication(ui::Window::Ptr window);

    ui::Window::Ptr window_;
    std::unique_ptr<DeviceServices> services_;
    ui::NavigationController::Ptr navigation_;
};

}  // namespace device::settingsapp
