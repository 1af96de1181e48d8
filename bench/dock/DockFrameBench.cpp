// One frame of the dock as the device draws it: the layout pass, then the
// dock view (375 x 96 points) composited at 2x, on a home screen booted in
// this process with the real dock library, past its first run.
#include "bench/dock/BootedDevice.h"
#include "platform/render/Compositor.h"

#include <benchmark/benchmark.h>

#include <string>

namespace {

const char* const kInstalled[] = {
    "com.apple.mobilephone", "com.apple.mobilemail",  "com.apple.mobilesafari",   "com.apple.Music",
    "com.apple.MobileSMS",   "com.apple.videos",      "com.apple.mobilecal",      "com.apple.mobileslideshow",
    "com.apple.camera",      "com.apple.weather",     "com.apple.mobiletimer",    "com.apple.Maps",
    "com.apple.mobilenotes", "com.apple.reminders",   "com.apple.Preferences",    "com.apple.AppStore",
    "com.apple.calculator",  "com.apple.MobileAddressBook"};

void configure(bench::BootedDevice& device, int icons, int type) {
    device.enableApps(icons, kInstalled);
    device.run("write kListValue -string " + std::to_string(type));
    device.run("post OrreryAppsChangedNotification");
    device.run("post OrreryCarouselChangeNotification");
    device.run("advance 1");
}

// The frame: layout, then the dock view at 2x.
ui::Image::Ptr frame(bench::BootedDevice& device, render::Compositor& compositor) {
    auto* home = device.session().homeScreen();
    home->layoutPass();
    return compositor.render(*home->springBoard().dockView(), foundation::RunLoop::main().now());
}

void DockFrame(benchmark::State& state) {
    auto& device = bench::BootedDevice::shared();
    if (!device.ok()) {
        state.SkipWithError("the home screen did not boot");
        return;
    }
    configure(device, int(state.range(0)), int(state.range(1)));
    render::Compositor compositor{2.0};
    if (!frame(device, compositor)) {
        state.SkipWithError("the dock view renders to nothing");
        return;
    }
    for (auto _ : state) benchmark::DoNotOptimize(frame(device, compositor));
}

// icons, carousel type (3 cylinder, 7 cover flow 1)
BENCHMARK(DockFrame)->ArgNames({"icons", "type"})->Args({8, 3})->Args({30, 3})->Args({8, 7})->Args({30, 7})
    ->Unit(benchmark::kMillisecond);

}  // namespace
