// orrery-device: one simulated device with both of its applications, the
// home screen and the Settings application, driven by one scenario.
#include "device/Supervisor.h"
#include "device/InstalledBeside.h"
#include "device/runner/DeviceRunner.h"
#include "device/runner/SessionBus.h"

#include <filesystem>
#include <fstream>
#include <iostream>
#include <optional>
#include <string>
#include <string_view>
#include <system_error>

namespace {

constexpr const char* kUsage = R"(usage: orrery-device --root DIR --script FILE|- [--dock-library PATH | --no-dock] [--bundle DIR]
                     [--springboard-sim PATH] [--settings-sim PATH]
       orrery-device --help | --version

Runs the two applications of one simulated device on the device root DIR:
the home screen (springboard-sim) and the Settings application
(settings-sim), each headless on its own manual clock, on one session bus:
the one DBUS_SESSION_BUS_ADDRESS names, or, when none is running, a private
one (dbus-daemon) started for the run and ended with it.

The scenario FILE ("-" reads standard input) has one command per line, each
prefixed with the application it goes to:
  home: COMMAND       a springboard-sim command (springboard-sim --help)
  settings: COMMAND   a settings-sim command (settings-sim --help)
"#" starts a comment. Each line is done before the next is read. After each
settings: line the home screen has handled every notification the Settings
application posted so far (the runner has the Settings application post the
device's sync notification, which the home screen awaits: one sender's posts
arrive in order), and a respring it asked for has been carried out, so the
next home: dump shows what the settings changed.

Each dump is written to standard output as one line, "home: {...}" or
"settings: {...}", in the order of the scenario. The sync notification is
left out of the Settings application's "notifications".

--dock-library and --no-dock go to springboard-sim, --bundle to settings-sim;
--springboard-sim and --settings-sim run other builds of the simulators.

Exit status: 0 when the scenario ran to its end, 2 for a line without an
application, an unknown command or a bad argument, 1 when the device failed
(an application stopped, no session bus could be started).)";

int usageError(const std::string& message) {
    std::cerr << "orrery-device: " << message << "\n" << kUsage << std::endl;
    return device::kScenarioBadInput;
}

}  // namespace

int main(int argc, char** argv) {
    device::runner::RunnerOptions options;
    // Installed, both simulators are beside this program; in the build tree, where the build put them.
    options.springboardSim = device::installedBesideThisProgram("springboard-sim").value_or(ORRERY_SPRINGBOARD_SIM).string();
    options.settingsSim = device::installedBesideThisProgram("settings-sim").value_or(ORRERY_SETTINGS_SIM).string();
    std::string script;
    bool haveRoot = false;
    for (int i = 1; i < argc; ++i) {
        std::string_view arg = argv[i];
        auto value = [&]() -> std::optional<std::string> {
            if (i + 1 >= argc) return std::nullopt;
            return std::string(argv[++i]);
        };
        if (arg == "--help" || arg == "-h") {
            std::cout << kUsage << std::endl;
            return device::kScenarioOk;
        } else if (arg == "--version") {
            std::cout << "orrery-device " ORRERY_VERSION << std::endl;
            return device::kScenarioOk;
        } else if (arg == "--no-dock") {
            options.homeOptions.push_back("--no-dock");
        } else if (arg == "--root" || arg == "--script" || arg == "--dock-library" || arg == "--bundle" ||
                   arg == "--springboard-sim" || arg == "--settings-sim") {
            auto v = value();
            if (!v) return usageError(std::string(arg) + " needs a value");
            if (arg == "--root") {
                options.deviceRoot = *v;
                haveRoot = true;
            } else if (arg == "--script") {
                script = *v;
            } else if (arg == "--dock-library") {
                options.homeOptions.insert(options.homeOptions.end(), {"--dock-library", *v});
            } else if (arg == "--bundle") {
                options.settingsOptions.insert(options.settingsOptions.end(), {"--bundle", *v});
            } else if (arg == "--springboard-sim") {
                options.springboardSim = *v;
            } else {
                options.settingsSim = *v;
            }
        } else {
            return usageError("unknown option " + std::string(arg));
        }
    }
    if (!haveRoot) return usageError("--root DIR is required");
    if (script.empty()) return usageError("--script FILE|- is required");

    std::error_code error;
    std::filesystem::create_directories(options.deviceRoot, error);
    options.deviceRoot = std::filesystem::absolute(options.deviceRoot, error);
    if (!std::filesystem::is_directory(options.deviceRoot)) {
        std::cerr << "orrery-device: cannot use " << options.deviceRoot << " as the device root" << std::endl;
        return device::kScenarioFailed;
    }
    std::ifstream file;
    if (script != "-") {
        file.open(script);
        if (!file) {
            std::cerr << "orrery-device: cannot read the script " << script << std::endl;
            return device::kScenarioFailed;
        }
    }
    std::string problem;
    auto bus = device::runner::SessionBus::ensure(problem);
    if (!bus) {
        std::cerr << "orrery-device: " << problem << std::endl;
        return device::kScenarioFailed;
    }
    if (bus->isPrivate())
        std::cerr << "orrery-device: no session bus is running: started a private one for this run ("
                  << bus->address() << ")" << std::endl;
    return device::runner::runDeviceScenario(script == "-" ? std::cin : file, options);
}
