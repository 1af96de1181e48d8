// One frame of orrery-desktop's dock at 2x: the layout pass, then the dock's
// window (a 1280 x 96 point strip, 2560 x 192 pixels) composited on one core,
// with 30 desktop applications whose icons come from a fixture theme through
// the desktop's own source, the real dock library loaded, past its first run,
// while the carousel scrolls.
#include "bench/desktop/DesktopFixture.h"
#include "desktop/host/DesktopHomeScreenSource.h"
#include "device/DeviceSession.h"
#include "platform/foundation/Clock.h"
#include "platform/foundation/DeviceFiles.h"
#include "platform/foundation/Notifications.h"
#include "platform/foundation/RunLoop.h"
#include "platform/render/Compositor.h"
#include "platform/ui/Screen.h"

#include <benchmark/benchmark.h>

#include <unistd.h>
#include <iostream>
#include <sstream>

namespace {

constexpr int kApplications = 30;
constexpr double kScale = 2;

class DesktopDock {
public:
    DesktopDock()
        : dir_(std::filesystem::temp_directory_path() / ("orrery-desktop-bench-" + std::to_string(getpid()))) {
        bench::makeDesktopFixture(dir_, kApplications);
        std::filesystem::create_directories(dir_ / "root/var/mobile/Library");
        std::ofstream(dir_ / "root/var/mobile/Library/OrreryFirstRun");
        foundation::setDeviceRoot(dir_ / "root");
        foundation::useInProcessSystemCenter();
        foundation::RunLoop::main().setClock(std::make_shared<foundation::ManualClock>(1000.0));
        ui::Screen::main().setScale(kScale);
        auto source = std::make_shared<desktop::DesktopHomeScreenSource>(kScale, nullptr, nullptr);
        session_.emplace(ORRERY_DOCK_LIBRARY,
                         device::HostSetup{source, springboard::ScreenShape{{800, 1280}, 3, ui::Size{1280, 96}}});
        run("boot");
        std::string apps = "write enabledApps -array";
        for (int i = 0; i < kApplications; ++i) apps += " " + bench::desktopFixtureId(i);
        run(apps);
        run("post OrreryAppsChangedNotification");
        run("advance 1");
    }
    ~DesktopDock() {
        std::error_code ignored;
        std::filesystem::remove_all(dir_, ignored);
    }
    void run(const std::string& line) {
        std::ostringstream out;
        auto outcome = session_->execute(*device::parseCommandLine(line).command, out);
        if (!outcome.ok()) std::cerr << "desktop bench: " << line << ": " << outcome.message << std::endl;
    }
    const device::HomeScreen* home() const { return session_->homeScreen(); }

private:
    std::filesystem::path dir_;
    std::optional<device::DeviceSession> session_;
};

void DesktopFrame(benchmark::State& state) {
    DesktopDock dock;
    if (!dock.home()) {
        state.SkipWithError("the dock did not start");
        return;
    }
    render::Compositor compositor{kScale};
    auto& loop = foundation::RunLoop::main();
    const auto& window = *dock.home()->springBoard().window();
    // A fling the frames follow: every frame shows the carousel at a new place.
    dock.run("drag -600 0 0.1");
    double draggedAt = loop.now();
    for (auto _ : state) {
        loop.advanceBy(1.0 / 60);
        dock.home()->layoutPass();
        auto frame = compositor.render(window, loop.now());
        benchmark::DoNotOptimize(frame);
        if (loop.now() - draggedAt > 1.5) {  // before the fling settles
            state.PauseTiming();
            dock.run("drag -600 0 0.1");
            draggedAt = loop.now();
            state.ResumeTiming();
        }
    }
}

BENCHMARK(DesktopFrame)->Unit(benchmark::kMillisecond)->Iterations(300);

}  // namespace
