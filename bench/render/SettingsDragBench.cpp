// Dragging the table of the settings root page up and down in the settings
// window: the CPU time of one frame (input, layout, drawing, presenting).
#include "bench/render/WindowDrag.h"
#include "device/settings-app/SettingsSession.h"
#include "platform/foundation/Clock.h"
#include "platform/foundation/DeviceFiles.h"
#include "platform/foundation/Notifications.h"

#include <filesystem>
#include <fstream>
#include <sstream>
#include <unistd.h>

namespace {

constexpr ui::Size kScreen{375, 667};

void SettingsTableDrag(benchmark::State& state) {
    const auto root = std::filesystem::temp_directory_path() / ("orrery-settings-drag-" + std::to_string(getpid()));
    // Past the dock's first run, so the root page shows every entry.
    std::filesystem::create_directories(root / "var/mobile/Library");
    std::ofstream(root / "var/mobile/Library/OrreryFirstRun");
    foundation::setDeviceRoot(root);
    foundation::useInProcessSystemCenter();
    foundation::RunLoop::main().setClock(std::make_shared<foundation::ManualClock>(1000.0));
    {
        device::settingsapp::SettingsSession session{std::filesystem::path(ORRERY_SETTINGS_BUNDLE)};
        std::ostringstream out;
        for (const device::settingsapp::Command& c :
             {device::settingsapp::Command(device::command::Boot{}), device::settingsapp::Command(device::settingsapp::command::Open{})})
            if (auto outcome = session.execute(c, out); !outcome.ok()) state.SkipWithError(outcome.message.c_str());
        if (session.isBooted()) {
            const auto& app = *session.application();
            bench::WindowDrag drag(kScreen, [&](ui::TouchPhase phase, ui::Point p) { app.touch(phase, p); },
                                   {kScreen.width / 2, 500}, {0, -1}, 60);
            if (!drag.problem().empty()) state.SkipWithError(drag.problem().c_str());
            for (auto _ : state)
                if (!drag.frame(app.window(), [&] { app.layoutPass(); })) state.SkipWithError("a frame was not shown");
            state.counters["drawn"] = benchmark::Counter(double(drag.framesDrawn()), benchmark::Counter::kAvgIterations);
        }
    }
    std::filesystem::remove_all(root);
}

BENCHMARK(SettingsTableDrag)->Unit(benchmark::kMillisecond);

}  // namespace
