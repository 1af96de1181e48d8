#include "device/settings-app/SettingsMain.h"

#include "device/InstalledBeside.h"
#include "device/settings-app/SettingsCommand.h"
#include "device/settings-app/SettingsScenario.h"
#ifdef ORRERY_WINDOW
#include "device/settings-app/SettingsWindow.h"
#endif

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <optional>
#include <string>
#include <string_view>
#include <system_error>

namespace {

constexpr const char* kUsageHead = R"(usage: settings-sim --root DIR --headless --script FILE|- [--bundle DIR]
       settings-sim --root DIR [--scale N] [--bundle DIR]

Runs the simulated Settings application on the device root DIR (set up with
the stock applications on first boot). At boot the settings bundle the build
made (or DIR of --bundle) is copied into the device's
"/Library/PreferenceBundles/OrrerySettings.bundle/" when it is newer, and
loaded from there; open shows the product's root page.

With --headless it runs on a manual clock, executing the scenario FILE ("-"
reads standard input) one command per line. "#" starts a comment. A TITLE is
the rest of the line (before the final on or off of switch); S:R names a row
by section and row. Rows and buttons are touched where they are on the
screen, the table scrolled to them first, as a user would.

Without --headless it boots, opens the root page and shows it in a window (N
window pixels per point; unless given, the largest that fits the display; the
window can be resized) on the real clock. Mouse: press, move and release is
one finger (drag the table to scroll it, click to tap); the wheel, the
trackpad and the arrow keys scroll the table by one row. Keys: o opens the
root page anew (a respring opens it again too), h or ? shows the help (shown
once at the first start), q or Escape quits.

Commands:
)";

constexpr const char* kUsageTail = R"(

dump status writes only {"resprings": N}, the resprings asked for since boot.

wait-for serves the session bus in real time (the device clock stands still)
until the system-wide notification NAME has arrived, and fails after SECONDS.
The bundle's Respring tells the home screen of the same device root over the
session bus (springboard-sim restarts it) and closes the pages; without a
session bus it reaches no home screen, and says so.

Exit status: 0 when the scenario or the window ran to its end, 2 for an unknown
command or a bad argument, 1 when the device failed, 3 when no window can be
opened.)";

std::string usage() {
    return std::string(kUsageHead) + device::settingsapp::kCommandSummary + kUsageTail;
}

int usageError(const std::string& message) {
    std::cerr << "settings-sim: " << message << "\n" << usage() << std::endl;
    return device::kScenarioBadInput;
}

std::filesystem::path defaultBundle() {
#ifdef ORRERY_SETTINGS_BUNDLE
    if (auto installed = device::installedBesideThisProgram(ORRERY_INSTALLED_SETTINGS_BUNDLE)) return *installed;
    return ORRERY_SETTINGS_BUNDLE;
#else
    return {};
#endif
}

}  // namespace

namespace device::settingsapp {

int settingsMain(int argc, char** argv) {
    device::settingsapp::SettingsOptions options;
    options.builtBundle = defaultBundle();
    std::string script;
    bool headless = false, haveRoot = false;
    double scale = 0;  // the largest that fits the display
    for (int i = 1; i < argc; ++i) {
        std::string_view arg = argv[i];
        auto value = [&]() -> std::optional<std::string> {
            if (i + 1 >= argc) return std::nullopt;
            return std::string(argv[++i]);
        };
        if (arg == "--help" || arg == "-h") {
            std::cout << usage() << std::endl;
            return device::kScenarioOk;
        } else if (arg == "--headless") {
            headless = true;
        } else if (arg == "--scale") {
            auto v = value();
            char* end = nullptr;
            double s = v ? std::strtod(v->c_str(), &end) : 0;
            if (!v || *end != '\0' || !(s >= 0.5 && s <= 4)) return usageError("--scale needs a number from 0.5 to 4");
            scale = s;
        } else if (arg == "--root" || arg == "--script" || arg == "--bundle") {
            auto v = value();
            if (!v) return usageError(std::string(arg) + " needs a value");
            if (arg == "--root") {
                options.deviceRoot = *v;
                haveRoot = true;
            } else if (arg == "--script") {
                script = *v;
            } else {
                options.builtBundle = *v;
            }
        } else {
            return usageError("unknown option " + std::string(arg));
        }
    }
    if (!haveRoot) return usageError("--root DIR is required");
    if (headless && script.empty()) return usageError("--script FILE|- is required with --headless");
    if (!headless && !script.empty()) return usageError("--script runs only with --headless");
    if (options.builtBundle.empty()) return usageError("this build made no settings bundle: give --bundle DIR");
#ifndef ORRERY_WINDOW
    if (!headless) return usageError("this build has no window (SDL2 was not found): use --headless");
#endif

    std::error_code error;
    std::filesystem::create_directories(options.deviceRoot, error);
    options.deviceRoot = std::filesystem::absolute(options.deviceRoot, error);
    if (!std::filesystem::is_directory(options.deviceRoot)) {
        std::cerr << "settings-sim: cannot use " << options.deviceRoot << " as the device root" << std::endl;
        return device::kScenarioFailed;
    }
#ifdef ORRERY_WINDOW
    if (!headless) return device::settingsapp::runInWindow(options, scale);
#endif
    if (script == "-") return device::settingsapp::runScenario(std::cin, options);
    std::ifstream file(script);
    if (!file) {
        std::cerr << "settings-sim: cannot read the script " << script << std::endl;
        return device::kScenarioFailed;
    }
    return device::settingsapp::runScenario(file, options);
}

}  // namespace device::settingsapp
