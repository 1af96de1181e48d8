// One frame of the dock as the device draws it: the layout pass, then the
// dock view (375 x 96 points) composited at 2x, on a home screen booted in
// this process with the real dock library, past its first run.
#include "device/DeviceSession.h"
#include "platform/foundation/Clock.h"
#include "platform/foundation/DeviceFiles.h"
#include "platform/foundation/Notifications.h"
#include "platform/foundation/RunLoop.h"
#include "platform/render/Compositor.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;

const char* const kInstalled[] = {
    "com.apple.mobilephone", "com.apple.mobilemail",  "com.apple.mobilesafari",   "com.apple.Music",
    "com.apple.MobileSMS",   "com.apple.videos",      "com.apple.mobilecal",      "com.apple.mobileslideshow",
    "com.apple.camera",      "com.apple.weather",     "com.apple.mobiletimer",    "com.apple.Maps",
    "com.apple.mobilenotes", "com.apple.reminders",   "com.apple.Preferences",    "com.apple.AppStore",
    "com.apple.calculator",  "com.apple.MobileAddressBook"};

// The home screen boots once per process; every benchmark reconfigures it.
class BootedDevice {
public:
    static BootedDevice& shared() {
        static BootedDevice device;
        return device;
    }

    bool ok() const { return session_.isBooted(); }

    void configure(int icons, int type) {
        std::ostringstream apps;
        apps << "write enabledApps -array";
        for (int i = 0; i < icons; ++i) apps << " " << kInstalled[i % std::size(kInstalled)];
        run(apps.str());
        run("write kListValue -int " + std::to_string(type));
        run("post OrreryAppsChangedNotification");
        run("post OrreryCarouselChangeNotification");
        run("advance 1");
    }

    // The frame: layout, then the dock view at 2x.
    ui::Image::Ptr frame() {
        session_.homeScreen()->layoutPass();
        return compositor_.render(*session_.homeScreen()->springBoard().dockView(), foundation::RunLoop::main().now());
    }

private:
    BootedDevice() : root_(fs::temp_directory_path() / ("orrery-dock-bench-" + std::to_string(getpid()))), session_(ORRERY_DOCK_LIBRARY) {
        fs::create_directories(root_ / "var/mobile/Library");
        std::ofstream(root_ / "var/mobile/Library/OrreryFirstRun");
        foundation::setDeviceRoot(root_);
        foundation::useInProcessSystemCenter();
        foundation::RunLoop::main().setClock(std::make_shared<foundation::ManualClock>(1000.0));
        run("boot");
    }
    ~BootedDevice() {
        std::error_code ignored;
        fs::remove_all(root_, ignored);
    }

    void run(const std::string& line) {
        auto parsed = device::parseCommandLine(line);
        std::ostringstream out;
        auto outcome = session_.execute(*parsed.command, out);
        if (!outcome.ok()) std::cerr << "dock bench: " << line << ": " << outcome.message << std::endl;
    }

    fs::path root_;
    device::DeviceSession session_;
    render::Compositor compositor_{2.0};
};

void DockFrame(benchmark::State& state) {
    auto& device = BootedDevice::shared();
    if (!device.ok()) {
        state.SkipWithError("the home screen did not boot");
        return;
    }
    device.configure(int(state.range(0)), int(state.range(1)));
    if (!device.frame()) {
        state.SkipWithError("the dock view renders to nothing");
        return;
    }
    for (auto _ : state) benchmark::DoNotOptimize(device.frame());
}

// icons, carousel type (3 cylinder, 7 cover flow 1)
BENCHMARK(DockFrame)->ArgNames({"icons", "type"})->Args({8, 3})->Args({30, 3})->Args({8, 7})->Args({30, 7})
    ->Unit(benchmark::kMillisecond);

}  // namespace
