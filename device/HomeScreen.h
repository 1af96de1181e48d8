// One life of the home screen inside its process: the boot in the host's
// order, with the dock library loaded before any view exists, and touch input
// in the coordinates the scenario commands use.
#pragma once

#include "device/DockLibrary.h"
#include "device/springboard/SpringBoard.h"
#include "platform/ui/Gesture.h"

#include <memory>
#include <optional>
#include <string>

namespace device {

// What a host other than the simulated device brings to its home screen.
struct HostSetup {
    // Null: the device's application folders, with the stock set installed on a new device.
    std::shared_ptr<springboard::HomeScreenSource> source;
    std::optional<springboard::ScreenShape> shape;  // nothing: the device's screen
};

class HomeScreen {
public:
    // Installs the stock applications on a new device (unless the host brings
    // its own source), registers the host classes, loads the dock library
    // (when a path is given), then runs the home screen's boot stages up to
    // the first root-folder layout. Once per process. Nothing on failure,
    // with `problem` saying why.
    static std::unique_ptr<HomeScreen> boot(const std::optional<std::string>& dockLibraryPath, std::string& problem,
                                            const HostSetup& host = {});

    springboard::SpringBoard& springBoard() const { return *springBoard_; }
    // Null when the home screen runs without the dock library.
    const DockLibrary* dockLibrary() const { return dock_.get(); }

    // What the display does before each frame it shows: the layout pass of
    // every view that asked for one.
    void layoutPass() const;
    // One finger in window coordinates, stamped with the main loop's clock.
    void touch(ui::TouchPhase phase, ui::Point inWindow) const;
    // From the host's dock view into window coordinates.
    ui::Point dockToWindow(ui::Point inDock) const;
    ui::Point dockCentreInWindow() const;

private:
    HomeScreen(std::shared_ptr<springboard::SpringBoard> springBoard, std::unique_ptr<DockLibrary> dock)
        : springBoard_(std::move(springBoard)), dock_(std::move(dock)) {}

    std::shared_ptr<springboard::SpringBoard> springBoard_;
    std::unique_ptr<DockLibrary> dock_;
};

}  // namespace device
