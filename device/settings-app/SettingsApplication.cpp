/*
 * Brings the simulated application up and carries one navigation controller at a time through its
 * life. boot installs the bundle, loads it and only then makes the window, stopping at the first
 * step that fails. open puts a new root page on that window, and closePages takes down whatever is
 * shown; open, the destructor and the device services all go through closePages. The controllers
 * get their appearance calls by hand here, so their order in open and closePages is the order the
 * pages see.
 */
#include "device/settings-app/SettingsApplication.h"

#include "device/settings-app/BundleInstaller.h"
#include "platform/foundation/DeviceFiles.h"
#include "platform/foundation/RunLoop.h"
#include "platform/runtime/Runtime.h"
#include "platform/ui/Screen.h"
#include "platform/ui/TableView.h"

#include <dlfcn.h>

namespace device::settingsapp {
namespace {

constexpr ui::Size kScreen{375, 667};

// The bundle stays loaded for the life of the application, as on the device.
// It is opened beneath the device root and loaded by that descriptor, so a
// link in the device never makes a plug-in outside it load.
bool loadBundle(std::string& problem) {
    // The descriptor only has to stay open until dlopen has mapped the file, so plugin may close
    // it when this function returns.
    const std::string devicePath = std::string(kBundleDevicePath) + "/" + kBundleExecutable;
    auto plugin = foundation::OpenDeviceFile::open(devicePath);
    if (!plugin) {
        problem = "cannot load the settings bundle " + devicePath + ": no such file in the device";
        return false;
    }
    const std::string byDescriptor = "/proc/self/fd/" + std::to_string(plugin->descriptor());
    // RTLD_NOW makes an unresolved function fail here, with a message, instead of at its first
    // call.
    if (!dlopen(byDescriptor.c_str(), RTLD_NOW | RTLD_LOCAL)) {
        // dlerror clears its message when read, so it is called once and the result kept.
        const char* why = dlerror();
        problem = "cannot load the settings bundle " + devicePath + ": " + (why ? why : "unknown error");
        return false;
    }
    // A library can load without registering the class that open later asks for by name, so this
    // is checked here.
    if (!runtime::getClass(kRootPageClass)) {
        problem = std::string("the settings bundle registered no class ") + kRootPageClass;
        return false;
    }
    return true;
}

}  // namespace

std::unique_ptr<SettingsApplication> SettingsApplication::boot(const std::filesystem::path& builtBundle,
                                                               std::string& problem) {
    if (!installBundleIfNewer(builtBundle, problem)) return nullptr;
    if (!loadBundle(problem)) return nullptr;
    ui::Rect screen{{0, 0}, kScreen};
    ui::Screen::main().setBounds(screen);
    auto window = ui::Window::make(screen);
    window->setBackgroundColor(ui::TableView::groupedBackgroundColor());
    window->makeKeyAndVisible();
    // The constructor is private, so std::make_unique could not reach it.
    return std::unique_ptr<SettingsApplication>(new SettingsApplication(std::move(window)));
}

SettingsApplication::SettingsApplication(ui::Window::Ptr window) : window_(std::move(window)) {
    // The callback holds this, so the application must outlive its services; it is neither copied
    // nor moved.
    services_ = std::make_unique<DeviceServices>([this] { closePages(); });
}

// Pages go first, while the services they may call in their disappearance methods still exist.
SettingsApplication::~SettingsApplication() {
    closePages();
    services_.reset();
}

ui::ViewController* SettingsApplication::topPage() const {
    return navigation_ ? navigation_->topViewController() : nullptr;
}

ui::ViewController* SettingsApplication::visibleController() const {
    return navigation_ ? navigation_->visibleViewController() : nullptr;
}

bool SettingsApplication::open(std::string& problem) {
    // The page is made before the old ones are closed, so a failure leaves what was open
    // untouched.
    auto page = runtime::sendClass(kRootPageClass, "new").as<ui::ViewController>();
    if (!page) {
        problem = std::string(kRootPageClass) + " made no page";
        return false;
    }
    closePages();
    navigation_ = ui::NavigationController::make(page);
    ui::View::performWithoutAnimation([&] {
        navigation_->view()->setFrame(window_->bounds());
        window_->addSubview(navigation_->view());
    });
    navigation_->viewWillAppear(false);
    navigation_->viewDidAppear(false);
    layoutPass();
    return true;
}

void SettingsApplication::closePages() {
    if (!navigation_) return;
    // Moving the controller out first makes navigation_ null during the callbacks below: a nested
    // closePages returns at once, and topPage gives null. The local pointer keeps the controller
    // alive to the end.
    auto leaving = std::move(navigation_);
    if (ui::ViewController* top = leaving->topViewController(); top && top->presentedViewController())
        top->dismissViewController(false);
    if (leaving->presentedViewController()) leaving->dismissViewController(false);
    leaving->viewWillDisappear(false);
    leaving->view()->removeFromSuperview();
    leaving->viewDidDisappear(false);
}

void SettingsApplication::touch(ui::TouchPhase phase, ui::Point inWindow) const {
    window_->sendTouch(phase, inWindow, foundation::RunLoop::main().now());
}

}  // namespace device::settingsapp
