// The simulated home screen: the application object ("SpringBoard", a
// "UIApplication") that owns the applications, the icon model, the views and
// the workspace, and that reaches every hookable operation through the
// runtime so a replacement really changes what it does.
//
// Boot, in the order the host process follows:
//   registerHostClasses()    every host class the dock may hook exists
//   (the dock library is loaded here by the device)
//   loadApplications()       the application controller becomes available
//   buildViews()             window, root folder, pages, dock view
//   postLaunchFinished()     the launch-finished notification (local centre)
//   layout()                 the first root-folder layout pass
#pragma once

#include "device/springboard/Application.h"
#include "device/springboard/Dock.h"
#include "device/springboard/Icons.h"
#include "device/springboard/RootFolder.h"
#include "device/springboard/Workspace.h"
#include "platform/runtime/Runtime.h"
#include "platform/ui/Window.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace springboard {

// Where the home screen shows, when it is not the simulated device's screen.
struct ScreenShape {
    ui::Size portrait;             // the screen in points, held upright
    std::int64_t orientation = 1;  // the interface orientation from boot on
    // The window is only the dock's strip of this size (points), which the dock
    // fills; the screen above stays the metrics' screen.
    std::optional<ui::Size> dockStrip;
};

class SpringBoard : public runtime::Object, private HomeScreenSource::Listener {
public:
    static constexpr ui::Size kPhoneScreen{375, 667};
    static constexpr ui::Size kPadScreen{768, 1024};

    // One per process; the class-side host operations answer through it.
    // Without arguments: the simulated device's applications and screen.
    SpringBoard();
    SpringBoard(std::shared_ptr<HomeScreenSource> source, std::optional<ScreenShape> shape);
    ~SpringBoard() override;
    static SpringBoard* current();
    const char* className() const override { return "SpringBoard"; }

    // Registers the host classes for the device facts in force. Once per process.
    static void registerHostClasses();

    void loadApplications();
    void buildViews();
    void postLaunchFinished();
    // A root-folder layout pass (`_layoutSubviews` through the runtime).
    void layout();
    // Rotates the interface: the window takes the orientation's size, the root
    // folder controller is told (`didRotateFromInterfaceOrientation:`), then the
    // window-rotation notification is posted.
    void rotate(std::int64_t orientation);
    void memoryWarning();

    // The icon controller's launch step: records the launch, has the source
    // launch it and, when the source says it started now, reports its process
    // to the workspace.
    void launch(const Application::Ptr& app);
    // The process object the workspace reports are made with.
    static runtime::ObjectPtr processFor(const Application::Ptr& app);

    std::int64_t interfaceOrientation() const { return orientation_; }
    ui::Size screenSize() const;
    const ApplicationController::Ptr& applicationController() const { return controller_; }
    const IconController::Ptr& iconController() const { return iconController_; }
    const MainWorkspace::Ptr& workspace() const { return workspace_; }
    const ui::Window::Ptr& window() const { return window_; }
    const RootFolderView::Ptr& rootFolderView() const { return rootFolderView_; }
    const std::shared_ptr<RootFolderController>& rootFolderController() const { return rootFolderController_; }
    // The dock view the host made (whatever the dock library did to it since).
    DockView::Ptr dockView() const { return rootFolderView_ ? rootFolderView_->dockView() : nullptr; }
    // Bundle identifiers launched through the icon controller, in order.
    const std::vector<std::string>& launched() const { return launched_; }
    // Notifications the home screen posted, in order.
    const std::vector<std::string>& postedNotifications() const { return posted_; }

private:
    void applicationInstalled(device::InstalledApp app) override;
    void applicationRemoved(const std::string& identifier) override;
    void applicationRunningChanged(const std::string& identifier, bool running) override;
    void applicationBadgeChanged(const std::string& identifier, runtime::Value badge) override;

    ui::Size portraitScreen() const;
    // A window that is only the dock's strip shows no pages: their icon views are not made.
    bool showsPages() const { return !shape_ || !shape_->dockStrip; }
    IconView::Ptr makeHomeScreenIconView(const Application::Ptr& app);
    void forgetApplication(const Application::Ptr& app);
    void postLocal(const char* name);

    std::shared_ptr<HomeScreenSource> source_;
    std::optional<ScreenShape> shape_;
    ApplicationController::Ptr controller_;
    IconModel::Ptr model_;
    IconController::Ptr iconController_;
    MainWorkspace::Ptr workspace_;
    ui::Window::Ptr window_;
    RootFolderView::Ptr rootFolderView_;
    std::shared_ptr<RootFolderController> rootFolderController_;
    std::int64_t orientation_ = 1;
    std::int64_t layoutOrientation_ = 1;  // the last determined orientation
    std::vector<std::string> launched_;
    std::vector<std::string> posted_;
};

// The stock dock's applications for the idiom, in dock order.
std::vector<std::string> stockDockIdentifiers(bool padIdiom);

}  // namespace springboard
