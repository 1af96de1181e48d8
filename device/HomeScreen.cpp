/*
 * Builds the home screen in a fixed order and feeds it touches. `boot` returns an object only once
 * all stages have succeeded, so the other methods can rely on `springBoard_`. Those convert dock
 * points to window points and send touches stamped with the main loop's clock.
 */
#include "device/HomeScreen.h"

#include "device/apps/StockApps.h"
#include "platform/foundation/RunLoop.h"
#include "platform/ui/ApplicationDirectory.h"

namespace device {

std::unique_ptr<HomeScreen> HomeScreen::boot(const std::optional<std::string>& dockLibraryPath, std::string& problem,
                                             const HostSetup& host) {
    // A host with its own source never triggers the installation.
    if (!host.source && !installStockAppsIfMissing(problem)) return nullptr;
    springboard::SpringBoard::registerHostClasses();
    std::unique_ptr<DockLibrary> dock;
    if (dockLibraryPath) {
        // Loaded before `buildViews`, and a failure ends the boot before any view exists.
        dock = DockLibrary::load(*dockLibraryPath, problem);
        if (!dock) return nullptr;
    }
    // Another host's applications are also the ones the product's pages list.
    if (host.source) ui::setApplicationSource(host.source);
    auto source = host.source ? host.source : std::make_shared<springboard::StockHomeScreenSource>();
    auto springBoard = std::make_shared<springboard::SpringBoard>(std::move(source), host.shape);
    springBoard->loadApplications();
    springBoard->buildViews();
    springBoard->postLaunchFinished();
    springBoard->layout();
    return std::unique_ptr<HomeScreen>(new HomeScreen(std::move(springBoard), std::move(dock)));
}

void HomeScreen::layoutPass() const { springBoard_->window()->layoutIfNeeded(); }

void HomeScreen::touch(ui::TouchPhase phase, ui::Point inWindow) const {
    springBoard_->window()->sendTouch(phase, inWindow, foundation::RunLoop::main().now());
}

ui::Point HomeScreen::dockToWindow(ui::Point inDock) const {
    auto dock = springBoard_->dockView();
    // A null target view means window coordinates. Without a dock view the point passes through
    // unchanged.
    return dock ? dock->convertPointToView(inDock, nullptr) : inDock;
}

ui::Point HomeScreen::dockCentreInWindow() const {
    auto dock = springBoard_->dockView();
    return dock ? dockToWindow(dock->bounds().center()) : ui::Point{};
}

}  // namespace device
