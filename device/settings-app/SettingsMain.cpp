/*
 * Turns the program's arguments into one run of the simulated Settings application and returns the
 * exit status. The options start with a default bundle, the command line may replace it, and each
 * later step either returns a status that ends the run or lets the next step go on. Only after the
 * arguments have passed is the device root made. Control then goes to the window or, for a
 * headless run, to the scenario read from the opened script.
 */
#include "device/settings-app/SettingsMain.h"

#include "device/InstalledBeside.h"
#include "device/SimulatorArguments.h"
#include "device/settings-app/SettingsCommand.h"
#include "device/settings-app/SettingsScenario.h"
#ifdef ORRERY_WINDOW
#include "device/settings-app/SettingsWindow.h"
#endif

#include <filesystem>
#include <fstream>
#include <optional>
#include <string>

namespace {

#ifdef ORRERY_WINDOW
// Handed to the argument check as a plain value, so that call compiles the same with and without
// window support.
constexpr bool kWindowBuilt = true;
#else
constexpr bool kWindowBuilt = false;
#endif

std::string usage(const std::string& program) {
    return "usage: " + program + " [--root DIR] --headless --script FILE|- [--bundle DIR]\n       " + program +
           " [--root DIR] [--scale N] [--bundle DIR]\n       " + program + " --help | --version";
}
// The raw string opens and closes with a line break, so this text begins on a fresh line and the
// command summary appended to it starts below "Commands:".
constexpr const char* kHelpHead = R"(
Runs the simulated Settings application on the device root DIR (set up with
the stock applications on first boot): --root DIR or --root=DIR, else
$ORRERY_ROOT. At boot the settings bundle the build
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

// Starting from a std::string makes each + a string concatenation; the three pieces must stay in
// this order because the head ends by announcing the commands.
std::string help() { return std::string(kHelpHead) + device::settingsapp::kCommandSummary + kUsageTail; }

// A bundle installed beside the program wins over the path fixed at build time. Without
// ORRERY_SETTINGS_BUNDLE the result is an empty path, which settingsMain refuses unless --bundle
// supplies one.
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

int settingsMain(const std::string& program, int argc, char** argv) {
    device::settingsapp::SettingsOptions options;
    // Set before parsing, so that a --bundle argument overwrites the default.
    options.builtBundle = defaultBundle();
    device::SimulatorRun run;
    arguments::CommandLine line(program, usage(program), help);
    // The handler captures the options by reference and writes into them while the line is parsed,
    // so both must outlive the parse call.
    device::addSimulatorRunOptions(line.rootOption(), run).text("--bundle", "DIR", [&](const std::string& bundle) {
        options.builtBundle = bundle;
    });
    if (auto status = line.parse(argc, argv)) return *status;
    if (auto status = device::badSimulatorRun(line, run, kWindowBuilt)) return *status;
    // Tested only after parsing, since --bundle may have filled a path that the build left empty.
    if (options.builtBundle.empty()) return line.fail("this build made no settings bundle: give --bundle DIR");

    if (auto status = line.makeDeviceRoot(options.deviceRoot, device::kScenarioFailed)) return *status;
#ifdef ORRERY_WINDOW
    if (!run.headless) return device::settingsapp::runInWindow(options, run.scale);
#endif
    // Declared here so that the stream stays alive for the whole scenario: openScript returns a
    // bare pointer, and null means that there is nothing to run.
    std::ifstream file;
    std::istream* scenario = device::openScript(program, run.script, file);
    return scenario ? device::settingsapp::runScenario(*scenario, options) : device::kScenarioFailed;
}

}  // namespace device::settingsapp
