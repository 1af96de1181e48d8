// Frames of the home screen as the device draws them, on a home screen booted
// in this process with the real dock library, past its first run:
//   DockFrame        the layout pass, then the dock view (375 x 96 points) at 2x;
//   HomeScreenFrame  the layout pass, then the whole window at 2x, as the
//                    simulator's window draws it;
//   DockDrag         a finger dragging the dock to and fro in the window,
//                    each frame drawn when due and presented (CPU per frame).
// The device has the stock applications, or ORRERY_BENCH_INSTALLED distinct
// installed applications in all (stock ones first), installed before the boot:
// compare a run with ORRERY_BENCH_INSTALLED=3004 against one without.
#include "bench/dock/BootedDevice.h"
#include "bench/render/WindowDrag.h"
#include "device/apps/StockApps.h"
#include "platform/render/Compositor.h"
#include "device/springboard/IconView.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <iostream>
#include <string>

namespace {

const char* const kInstalled[] = {
    "com.apple.mobilephone", "com.apple.mobilemail",  "com.apple.mobilesafari",   "com.apple.Music",
    "com.apple.MobileSMS",   "com.apple.videos",      "com.apple.mobilecal",      "com.apple.mobileslideshow",
    "com.apple.camera",      "com.apple.weather",     "com.apple.mobiletimer",    "com.apple.Maps",
    "com.apple.mobilenotes", "com.apple.reminders",   "com.apple.Preferences",    "com.apple.AppStore",
    "com.apple.calculator",  "com.apple.MobileAddressBook"};

std::size_t installedWanted() {
    const char* text = std::getenv("ORRERY_BENCH_INSTALLED");
    return text ? std::size_t(std::strtoul(text, nullptr, 10)) : 0;
}

// The stock set, then distinct applications up to the wanted count.
void installApplications() {
    std::string problem;
    if (!device::installStockAppsIfMissing(problem)) std::cerr << "bench device: " << problem << std::endl;
    for (std::size_t i = device::stockApps().size(); i < installedWanted(); ++i) {
        const std::string number = std::to_string(i);
        if (!device::installApp(device::appToInstall("com.example.bench.app" + number, "Bench " + number), problem))
            std::cerr << "bench device: " << problem << std::endl;
    }
}

bench::BootedDevice& bootedDevice() { return bench::BootedDevice::shared(installApplications); }

void configure(bench::BootedDevice& device, int icons, int type, int visible) {
    device.enableApps(icons, kInstalled);
    device.run("write kListValue -string " + std::to_string(type));
    device.run("write maxVisIcons-portrait -integer " + std::to_string(visible));
    device.run("post OrreryAppsChangedNotification");
    device.run("post OrreryCarouselChangeNotification");
    device.run("post OrreryDockChangedNotification");
    device.run("advance 1");
}

int shownIconViews(const ui::View& view) {
    if (view.isHidden() || !(view.alpha() > 0)) return 0;
    int count = dynamic_cast<const springboard::IconView*>(&view) ? 1 : 0;
    for (const auto& child : view.subviews()) count += shownIconViews(*child);
    return count;
}

int installedCount(bench::BootedDevice& device) { return int(device.session().homeScreen()->springBoard().applicationController()->applications().size()); }

// The frame: layout, then the whole view at 2x (unchanged, the compositor
// would draw nothing again).
ui::Image::Ptr frame(bench::BootedDevice& device, render::Compositor& compositor, const ui::View& view) {
    device.session().homeScreen()->layoutPass();
    compositor.forgetFrame();
    return compositor.render(view, foundation::RunLoop::main().now());
}

template <class ViewOf> void measureFrames(benchmark::State& state, ViewOf viewOf) {
    auto& device = bootedDevice();
    if (!device.ok()) {
        state.SkipWithError("the home screen did not boot");
        return;
    }
    configure(device, int(state.range(0)), int(state.range(1)), int(state.range(2)));
    const ui::View& view = viewOf(*device.session().homeScreen());
    render::Compositor compositor{2.0};
    if (!frame(device, compositor, view)) {
        state.SkipWithError("the view renders to nothing");
        return;
    }
    for (auto _ : state) benchmark::DoNotOptimize(frame(device, compositor, view));
    state.counters["installed"] = installedCount(device);
    state.counters["iconsShown"] = shownIconViews(*device.session().homeScreen()->springBoard().dockView());
}

void DockFrame(benchmark::State& state) {
    measureFrames(state, [](const device::HomeScreen& home) -> const ui::View& { return *home.springBoard().dockView(); });
}

void HomeScreenFrame(benchmark::State& state) {
    measureFrames(state, [](const device::HomeScreen& home) -> const ui::View& { return *home.springBoard().window(); });
}

void DockDrag(benchmark::State& state) {
    auto& device = bootedDevice();
    if (!device.ok()) {
        state.SkipWithError("the home screen did not boot");
        return;
    }
    configure(device, int(state.range(0)), int(state.range(1)), int(state.range(2)));
    const auto* home = device.session().homeScreen();
    const ui::Window& window = *home->springBoard().window();
    const ui::Point centre = home->dockCentreInWindow();
    bench::WindowDrag drag(window.bounds().size, [home](ui::TouchPhase phase, ui::Point p) { home->touch(phase, p); },
                           {centre.x + 60, centre.y}, {-1, 0}, 120);
    if (!drag.problem().empty()) {
        state.SkipWithError(drag.problem().c_str());
        return;
    }
    for (auto _ : state)
        if (!drag.frame(window, [home] { home->layoutPass(); })) state.SkipWithError("a frame was not shown");
    state.counters["drawn"] = benchmark::Counter(double(drag.framesDrawn()), benchmark::Counter::kAvgIterations);
    state.counters["scale"] = drag.scale();
    state.counters["installed"] = installedCount(device);
}

// icons enabled, carousel type (3 cylinder, 7 cover flow 1), at most visible (maxVisIcons)
BENCHMARK(DockFrame)
    ->ArgNames({"icons", "type", "visible"})
    ->Args({8, 3, 8})
    ->Args({30, 3, 8})
    ->Args({30, 3, 30})
    ->Args({8, 7, 8})
    ->Args({30, 7, 8})
    ->Args({30, 7, 30})
    ->Unit(benchmark::kMillisecond);
BENCHMARK(HomeScreenFrame)->ArgNames({"icons", "type", "visible"})->Args({8, 3, 8})->Unit(benchmark::kMillisecond);
BENCHMARK(DockDrag)->ArgNames({"icons", "type", "visible"})->Args({8, 3, 8})->Unit(benchmark::kMillisecond);

}  // namespace
