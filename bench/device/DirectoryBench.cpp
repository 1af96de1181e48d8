// The applications directory as the settings pages meet it, in the Settings
// application with the real bundle on a device root of many installed
// applications: the Enabled Applications page opened to loaded, a row moved,
// deleted and inserted there, the carousel page and the favorites page with
// many identifiers that are not installed, and the `install` command. Each
// size's cost per application is the time over the size; the goal is the
// page at 3,000 within 1.5x of the cost per application at 300.
#include "device/apps/AppDirectory.h"
#include "device/settings-app/SettingsSession.h"
#include "platform/foundation/Clock.h"
#include "platform/foundation/DeviceFiles.h"
#include "platform/foundation/Notifications.h"
#include "platform/foundation/RunLoop.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <memory>
#include <sstream>
#include <string>

namespace {

namespace fs = std::filesystem;

std::string infoPlist(const std::string& identifier, const std::string& name) {
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\">\n<dict>\n"
           "<key>CFBundleIdentifier</key><string>" + identifier + "</string>\n"
           "<key>CFBundleDisplayName</key><string>" + name + "</string>\n</dict>\n</plist>\n";
}

// A booted Settings application on a device root with `installed` applications
// (the stock ones and bundles made like them), made once per size.
class SettingsDevice {
public:
    explicit SettingsDevice(int installed) {
        std::string pattern = (fs::temp_directory_path() / "orrery-directory-bench-XXXXXX").string();
        if (!mkdtemp(pattern.data())) std::abort();
        root_ = pattern;
        use();
        run("boot");
        run("create-marker");
        const fs::path apps = root_ / "Applications";
        int count = 0;
        for (const auto& entry : fs::directory_iterator(apps)) count += entry.is_directory();
        for (int i = 0; count < installed; ++i, ++count) {
            const std::string name = "App" + std::to_string(100000 + i);
            const fs::path bundle = apps / (name + ".app");
            fs::create_directories(bundle);
            std::ofstream(bundle / "Info.plist") << infoPlist("com.example." + name, name);
            for (const char* icon : {"Icon@2x.png", "Icon-Small@2x.png"}) fs::copy_file(apps / "Mail.app" / icon, bundle / icon);
        }
    }
    // The session is left to the end of the process: its pages would outlive
    // the user interface's own state, which static destruction ends first.
    ~SettingsDevice() {
        (void)session_.release();
        std::error_code ignored;
        fs::remove_all(root_, ignored);
    }

    void use() {
        foundation::setDeviceRoot(root_);
        if (!session_) {
            foundation::useInProcessSystemCenter();
            foundation::RunLoop::main().setClock(std::make_shared<foundation::ManualClock>(1000.0));
            session_ = std::make_unique<device::settingsapp::SettingsSession>(ORRERY_SETTINGS_BUNDLE);
        }
    }
    bool ok() const { return session_ && session_->isBooted(); }

    // One scenario line; what goes wrong is said, the benchmark goes on.
    void run(const std::string& line) {
        auto parsed = device::settingsapp::parseCommandLine(line);
        if (!parsed.ok() || !parsed.command) {
            std::cerr << "bench: " << line.substr(0, 80) << ": " << parsed.error << std::endl;
            return;
        }
        std::ostringstream out;
        auto outcome = session_->execute(*parsed.command, out);
        if (!outcome.ok()) std::cerr << "bench: " << line.substr(0, 80) << ": " << outcome.message << std::endl;
    }

private:
    fs::path root_;
    std::unique_ptr<device::settingsapp::SettingsSession> session_;
};

SettingsDevice& deviceWith(int installed) {
    static std::map<int, std::unique_ptr<SettingsDevice>> devices;
    auto& device = devices[installed];
    if (!device) device = std::make_unique<SettingsDevice>(installed);
    device->use();
    return *device;
}

std::string identifierList(const char* key, std::int64_t count, const char* prefix) {
    std::string line = std::string("write ") + key + " -array";
    for (std::int64_t i = 0; i < count; ++i) line += " " + std::string(prefix) + std::to_string(i);
    return line;
}

// The first `count` added applications enabled (when there are that many).
std::string enabledAdded(int count) {
    std::string line = "write enabledApps -array";
    for (int i = 0; i < count; ++i) line += " com.example.App" + std::to_string(100000 + i);
    return line;
}

bool ready(benchmark::State& state, SettingsDevice& device) {
    if (!device.ok()) state.SkipWithError("the Settings application did not boot");
    return device.ok();
}

void openEnabledApplications(SettingsDevice& device) {
    device.run("open");
    device.run("tap Enabled Applications");
    device.run("advance 1");
}

void EnabledApplicationsPageOpen(benchmark::State& state) {
    auto& device = deviceWith(int(state.range(0)));
    if (!ready(state, device)) return;
    device.run(enabledAdded(10));
    for (auto _ : state) openEnabledApplications(device);
    state.counters["per_app_us"] = benchmark::Counter(double(state.range(0)),
                                                      benchmark::Counter::kIsIterationInvariantRate |
                                                          benchmark::Counter::kInvert);
}
BENCHMARK(EnabledApplicationsPageOpen)->ArgName("installed")->Arg(30)->Arg(300)->Arg(3000)->Unit(benchmark::kMillisecond);

// The same with nothing read before: every Info.plist and icon read afresh,
// as at the first open in a new process.
void EnabledApplicationsPageOpenCold(benchmark::State& state) {
    auto& device = deviceWith(int(state.range(0)));
    if (!ready(state, device)) return;
    device.run(enabledAdded(10));
    for (auto _ : state) {
        state.PauseTiming();
        ui::setApplicationSource(std::make_shared<device::AppDirectory>());
        state.ResumeTiming();
        openEnabledApplications(device);
    }
    ui::setApplicationSource(device::appDirectory());
    state.counters["per_app_us"] = benchmark::Counter(double(state.range(0)),
                                                      benchmark::Counter::kIsIterationInvariantRate |
                                                          benchmark::Counter::kInvert);
}
BENCHMARK(EnabledApplicationsPageOpenCold)->ArgName("installed")->Arg(30)->Arg(300)->Arg(3000)->Unit(benchmark::kMillisecond);

// On the open page: the first enabled row moved down one, and back.
void EnabledApplicationsMoveRow(benchmark::State& state) {
    auto& device = deviceWith(int(state.range(0)));
    if (!ready(state, device)) return;
    device.run(enabledAdded(30));
    openEnabledApplications(device);
    for (auto _ : state) device.run("move-row 0:0 0:1");
}
BENCHMARK(EnabledApplicationsMoveRow)->ArgName("installed")->Arg(3000)->Unit(benchmark::kMillisecond);

// On the open page: the first enabled row deleted (disabled), then the first
// disabled row inserted (enabled): two edits per iteration.
void EnabledApplicationsDeleteAndInsertRow(benchmark::State& state) {
    auto& device = deviceWith(int(state.range(0)));
    if (!ready(state, device)) return;
    device.run(enabledAdded(30));
    openEnabledApplications(device);
    for (auto _ : state) {
        device.run("delete-row 0:0");
        device.run("insert-row 1:0");
    }
}
BENCHMARK(EnabledApplicationsDeleteAndInsertRow)->ArgName("installed")->Arg(3000)->Unit(benchmark::kMillisecond);

// The carousel page with its preview, every enabled identifier unknown.
void CarouselPageUnknownApps(benchmark::State& state) {
    auto& device = deviceWith(30);
    if (!ready(state, device)) return;
    device.run(identifierList("enabledApps", state.range(0), "org.unknown.app"));
    for (auto _ : state) {
        device.run("open");
        device.run("tap Carousel Settings");
        device.run("advance 1");
    }
    device.run("write enabledApps -array");
    state.counters["per_id_us"] = benchmark::Counter(double(state.range(0)),
                                                     benchmark::Counter::kIsIterationInvariantRate |
                                                         benchmark::Counter::kInvert);
}
BENCHMARK(CarouselPageUnknownApps)->ArgName("unknown")->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

// The favorites page with favorites that are not installed (nor enabled), on
// a device of 3,000 applications.
void FavoritesPageUninstalledFavorites(benchmark::State& state) {
    auto& device = deviceWith(3000);
    if (!ready(state, device)) return;
    device.run(identifierList("favApps", state.range(0), "org.unknown.favorite"));
    for (auto _ : state) {
        device.run("open");
        device.run("tap Carousel Settings");
        device.run("advance 1");
        device.run("tap Item Hold Actions");
        device.run("advance 1");
        device.run("tap Display Favorites");
        device.run("advance 1");
    }
    device.run("write favApps -array");
}
BENCHMARK(FavoritesPageUninstalledFavorites)->ArgName("uninstalled")->Arg(20)->Arg(2000)->Unit(benchmark::kMillisecond);

// One application installed again (its bundle replaced), on a device of that many.
void InstallCommand(benchmark::State& state) {
    auto& device = deviceWith(int(state.range(0)));
    if (!ready(state, device)) return;
    for (auto _ : state) device.run("install com.example.bench Bench");
}
BENCHMARK(InstallCommand)->ArgName("installed")->Arg(300)->Arg(3000)->Unit(benchmark::kMillisecond);

}  // namespace
