// orrery-device: one simulated device with both of its applications, the
// home screen and the Settings application, driven by one scenario.
#include "device/Supervisor.h"
#include "device/InstalledBeside.h"
#include "device/runner/DeviceRunner.h"
#include "device/runner/SessionBus.h"
#include "device/SimulatorArguments.h"
#include "tools/arguments/CommandLine.h"

#include <filesystem>
#include <fstream>
#include <iostream>
#include <optional>
#include <string>

namespace {

// Every option named here has to match one set up on the command line in main. --root comes from
// rootOption(), while --help and --version have no entry of their own there.
constexpr const char* kUsage = R"(usage: orrery-device [--root DIR] --script FILE|- [--dock-library PATH | --no-dock] [--bundle DIR]
                     [--springboard-sim PATH] [--settings-sim PATH]
       orrery-device --help | --version)";
constexpr const char* kHelp = R"(
Runs the two applications of one simulated device on the device root DIR
(--root DIR or --root=DIR, else $ORRERY_ROOT):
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

}  // namespace

// The arguments, the device root and the script are all settled before the session bus, so a
// mistake in one of them ends the run before a private daemon has been started for it.
int main(int argc, char** argv) {
    device::runner::RunnerOptions options;
    // Installed, both simulators are beside this program; in the build tree, where the build put them.
    options.springboardSim = device::installedBesideThisProgram("springboard-sim").value_or(ORRERY_SPRINGBOARD_SIM).string();
    // Both simulator paths are set before the parse, so that --springboard-sim and --settings-sim
    // simply overwrite them.
    options.settingsSim = device::installedBesideThisProgram("settings-sim").value_or(ORRERY_SETTINGS_SIM).string();
    std::string script;
    // The options the runner hands on to one of the simulators.
    auto passedTo = [](std::vector<std::string>& simulatorOptions, std::string name) {
        // The returned function is called after passedTo has returned, so it keeps its own copy of
        // the name. The list is held by reference and belongs to options, which lives until main
        // ends. For --bundle with the value /b, two separate arguments, --bundle and /b, are added
        // to settingsOptions.
        return [&simulatorOptions, name](const std::string& value) {
            simulatorOptions.insert(simulatorOptions.end(), {name, value});
        };
    };
    arguments::CommandLine line("orrery-device", kUsage, [] { return std::string(kHelp); });
    line.rootOption()
        .text("--script", "FILE", script)
        .flag("--no-dock", [&] { options.homeOptions.push_back("--no-dock"); })
        .text("--dock-library", "PATH", passedTo(options.homeOptions, "--dock-library"))
        .text("--bundle", "DIR", passedTo(options.settingsOptions, "--bundle"))
        .text("--springboard-sim", "PATH", options.springboardSim)
        .text("--settings-sim", "PATH", options.settingsSim);
    // The test asks whether there is a status at all, not what it is, so a status of 0 ends the
    // program here too.
    if (auto status = line.parse(argc, argv)) return *status;
    // An option left out and one given with no text look the same here, and both are refused.
    if (script.empty()) return line.fail("--script FILE|- is required");
    if (auto status = line.makeDeviceRoot(options.deviceRoot, device::kScenarioFailed)) return *status;
    // Declared in main so that a script opened into it stays open while the scenario is read;
    // scenario is a plain pointer that main does not free.
    std::ifstream file;
    std::istream* scenario = device::openScript("orrery-device", script, file);
    if (!scenario) return device::kScenarioFailed;
    std::string problem;
    // Has to come before the simulators start, since they find a private bus through the
    // environment. The object is held until runDeviceScenario has returned.
    auto bus = device::runner::SessionBus::ensure(problem);
    if (!bus) {
        std::cerr << "orrery-device: " << problem << std::endl;
        return device::kScenarioFailed;
    }
    // The note goes to standard error because standard output carries the dumps.
    if (bus->isPrivate())
        std::cerr << "orrery-device: no session bus is running: started a private one for this run ("
                  << bus->address() << ")" << std::endl;
    return device::runner::runDeviceScenario(*scenario, options);
}
