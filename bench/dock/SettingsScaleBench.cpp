// One scroll of the dock, with a short and with a very long list of enabled
// applications: every item view the scroll loads reads the settings file, so
// the cost of a read of an unchanged file shows here as the gap between them.
#include "device/DeviceSession.h"
#include "platform/foundation/Clock.h"
#include "platform/foundation/DeviceFiles.h"
#include "platform/foundation/Notifications.h"
#include "platform/foundation/RunLoop.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;

const char* const kInstalled[] = {"com.apple.mobilephone", "com.apple.mobilemail", "com.apple.mobilesafari",
                                  "com.apple.Music",       "com.apple.MobileSMS",  "com.apple.videos"};

// The home screen boots once per process; every case sets its own list.
class BootedDevice {
public:
    static BootedDevice& shared() {
        static BootedDevice device;
        return device;
    }

    bool ok() const { return session_.isBooted(); }

    // `apps` enabled applications (installed ones, repeated), on a cylinder.
    void configure(int apps) {
        std::ostringstream line;
        line << "write enabledApps -array";
        for (int i = 0; i < apps; ++i) line << " " << kInstalled[i % std::size(kInstalled)];
        run(line.str());
        run("post OrreryAppsChangedNotification");
        run("advance 1");
    }

    // A fling to the left, then time for the carousel to come to rest.
    void scroll() {
        run("drag -300 0 0.25");
        run("advance 2");
    }

private:
    BootedDevice()
        : root_(fs::temp_directory_path() / ("orrery-scale-bench-" + std::to_string(getpid()))),
          session_(ORRERY_DOCK_LIBRARY) {
        fs::create_directories(root_ / "var/mobile/Library");
        std::ofstream(root_ / "var/mobile/Library/OrreryFirstRun");
        foundation::setDeviceRoot(root_);
        foundation::useInProcessSystemCenter();
        foundation::RunLoop::main().setClock(std::make_shared<foundation::ManualClock>(1000.0));
        run("boot");
        run("write kListValue -int 3");
        run("post OrreryCarouselChangeNotification");
    }
    ~BootedDevice() {
        std::error_code ignored;
        fs::remove_all(root_, ignored);
    }

    void run(const std::string& line) {
        auto parsed = device::parseCommandLine(line);
        std::ostringstream out;
        auto outcome = session_.execute(*parsed.command, out);
        if (!outcome.ok()) std::cerr << "scale bench: " << line << ": " << outcome.message << std::endl;
    }

    fs::path root_;
    device::DeviceSession session_;
};

void DockScroll(benchmark::State& state) {
    auto& device = BootedDevice::shared();
    if (!device.ok()) {
        state.SkipWithError("the home screen did not boot");
        return;
    }
    device.configure(int(state.range(0)));
    for (auto _ : state) device.scroll();
}

// Compare the two: the goal is the long list within 1.2x of the short one.
BENCHMARK(DockScroll)->ArgName("apps")->Arg(30)->Arg(3000)->Unit(benchmark::kMillisecond);

}  // namespace
