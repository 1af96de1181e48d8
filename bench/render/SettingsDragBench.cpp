// Dragging the table of a settings page up and down in the settings window:
// the CPU time of one frame (input, layout, drawing, presenting). The root
// page, and the carousel page with its switches, sliders and preview.
#include "bench/render/WindowDrag.h"
#include "device/settings-app/SettingsSession.h"
#include "platform/foundation/Clock.h"
#include "platform/foundation/DeviceFiles.h"
#include "platform/foundation/Notifications.h"

#include <filesystem>
#include <fstream>
#include <sstream>
#include <unistd.h>
#include <string>
#include <vector>

namespace {

constexpr ui::Size kScreen{375, 667};

enum class Page { root, carousel };

void dragTable(benchmark::State& state, Page page) {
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
        std::vector<std::string> lines{"boot", "open"};
        if (page == Page::carousel) lines.push_back("tap Carousel Settings");
        for (const auto& line : lines) {
            auto parsed = device::settingsapp::parseCommandLine(line);
            if (auto outcome = session.execute(*parsed.command, out); !outcome.ok())
                state.SkipWithError((line + ": " + outcome.message).c_str());
        }
        foundation::RunLoop::main().advanceBy(1);  // the page's entrance
        if (session.isBooted()) {
            const auto& app = *session.application();
            bench::WindowDrag drag(kScreen, [&](ui::TouchPhase phase, ui::Point p) { app.touch(phase, p); },
                                   {kScreen.width / 2, 500}, {0, -1}, 60);
            if (!drag.problem().empty()) state.SkipWithError(drag.problem().c_str());
            for (auto _ : state)
                if (!drag.frame(app.window(), [&] { app.layoutPass(); })) state.SkipWithError("a frame was not shown");
            state.counters["drawn"] = benchmark::Counter(double(drag.framesDrawn()), benchmark::Counter::kAvgIterations);
            state.counters["scale"] = drag.scale();
        }
    }
    std::filesystem::remove_all(root);
}

void SettingsRootTableDrag(benchmark::State& state) { dragTable(state, Page::root); }
void SettingsCarouselTableDrag(benchmark::State& state) { dragTable(state, Page::carousel); }

BENCHMARK(SettingsRootTableDrag)->Unit(benchmark::kMillisecond);
BENCHMARK(SettingsCarouselTableDrag)->Unit(benchmark::kMillisecond);

}  // namespace
