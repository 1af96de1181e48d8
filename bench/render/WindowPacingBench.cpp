// The settings window's frame pacing in real time, on the real clock, while a
// finger drags the carousel page's table without pause: the simulators' own
// loop (ScreenWindow's showFrame, then the run loop until waitSeconds), for
// five seconds. Reported: frames per second and the 50th / 99th percentile
// of the intervals between frames drawn. Needs a display (run under Xvfb:
// SDL_VIDEODRIVER=x11 scripts/in-x-server.sh 1600x1600x24 ...); pin it to one
// core, the figure is only as good as the machine is quiet.
#include "device/settings-app/SettingsSession.h"
#include "device/window/ScreenWindow.h"
#include "platform/foundation/DeviceFiles.h"
#include "platform/foundation/Notifications.h"
#include "platform/foundation/RunLoop.h"

#include <benchmark/benchmark.h>

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

constexpr ui::Size kScreen{375, 667};
constexpr double kSeconds = 5;

double percentile(std::vector<double> values, double p) {
    if (values.empty()) return 0;
    std::sort(values.begin(), values.end());
    return values[std::min(values.size() - 1, std::size_t(p * double(values.size())))];
}

void SettingsWindowPacing(benchmark::State& state) {
    const auto root = std::filesystem::temp_directory_path() / ("orrery-pacing-" + std::to_string(getpid()));
    std::filesystem::create_directories(root / "var/mobile/Library");
    std::ofstream(root / "var/mobile/Library/OrreryFirstRun");
    foundation::setDeviceRoot(root);
    foundation::useInProcessSystemCenter();
    auto& loop = foundation::RunLoop::main();
    {
        device::settingsapp::SettingsSession session{std::filesystem::path(ORRERY_SETTINGS_BUNDLE)};
        const double scale = device::SimulatorWindow::scaleThatFits(kScreen);
        device::ScreenWindow screen(scale, "pacing", {}, [](ui::TouchPhase, ui::Point) {});
        std::string problem;
        if (!screen.open("pacing", kScreen, problem)) state.SkipWithError(problem.c_str());
        std::ostringstream out;
        for (const char* line : {"boot", "open", "tap Carousel Settings"})
            if (auto outcome = session.execute(*device::settingsapp::parseCommandLine(line).command, out); !outcome.ok())
                state.SkipWithError(outcome.message.c_str());
        const auto& app = *session.application();
        std::vector<double> intervals;
        double fps = 0;
        for (auto _ : state) {
            // A finger moving up and down over the table, as a mouse reports
            // its motion: 250 times a second, whatever the frames do.
            app.touch(ui::TouchPhase::Began, {187, 500});
            const double start = loop.now();
            auto finger = loop.scheduleTimer(0.004, true, [&] {
                const double phase = std::fmod(loop.now() - start, 1.0);
                app.touch(ui::TouchPhase::Moved, {187, 500 - 60 * (phase < 0.5 ? 2 * phase : 2 - 2 * phase)});
            });
            double last = start;
            std::uint64_t drawn = screen.framesDrawn(), first = drawn;
            while (loop.now() - start < kSeconds) {
                SDL_Event event;
                while (SDL_PollEvent(&event)) {
                }
                // A frame's time is when its drawing begins, as it falls due.
                const double now = loop.now();
                screen.showFrame(app.window(), [&] { app.layoutPass(); });
                if (screen.framesDrawn() != drawn) {
                    drawn = screen.framesDrawn();
                    if (drawn - first > 1) intervals.push_back(now - last);
                    last = now;
                }
                loop.runOnce(screen.waitSeconds());
            }
            finger->invalidate();
            app.touch(ui::TouchPhase::Ended, {187, 500});
            fps = double(drawn - first) / (loop.now() - start);
        }
        state.counters["fps"] = fps;
        state.counters["p50_ms"] = 1000 * percentile(intervals, 0.5);
        state.counters["p99_ms"] = 1000 * percentile(intervals, 0.99);
        state.counters["scale"] = scale;
    }
    std::filesystem::remove_all(root);
}

BENCHMARK(SettingsWindowPacing)->Iterations(1)->Unit(benchmark::kSecond);

}  // namespace
