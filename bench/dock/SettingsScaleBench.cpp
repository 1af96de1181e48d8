// One scroll of the dock, with a short and with a very long list of enabled
// applications: every item view the scroll loads reads the settings file, so
// the cost of a read of an unchanged file shows here as the gap between them.
#include "bench/dock/BootedDevice.h"

#include <benchmark/benchmark.h>

namespace {

const char* const kInstalled[] = {"com.apple.mobilephone", "com.apple.mobilemail", "com.apple.mobilesafari",
                                  "com.apple.Music",       "com.apple.MobileSMS",  "com.apple.videos"};

// `apps` enabled applications (installed ones, repeated), on a cylinder.
void configure(bench::BootedDevice& device, int apps) {
    device.run("write kListValue -string 3");
    device.run("post OrreryCarouselChangeNotification");
    device.enableApps(apps, kInstalled);
    device.run("post OrreryAppsChangedNotification");
    device.run("advance 1");
}

void DockScroll(benchmark::State& state) {
    auto& device = bench::BootedDevice::shared();
    if (!device.ok()) {
        state.SkipWithError("the home screen did not boot");
        return;
    }
    configure(device, int(state.range(0)));
    // A fling to the left, then time for the carousel to come to rest.
    for (auto _ : state) {
        device.run("drag -300 0 0.25");
        device.run("advance 2");
    }
}

// Compare the two: the goal is the long list within 1.2x of the short one.
BENCHMARK(DockScroll)->ArgName("apps")->Arg(30)->Arg(3000)->Unit(benchmark::kMillisecond);

}  // namespace
