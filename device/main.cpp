// springboard-sim: runs the simulated home screen with the dock library loaded
// into it, driven by a scenario of device events.
#include "device/DefaultDockLibrary.h"
#include "device/SimulatorArguments.h"
#include "device/Supervisor.h"
#include "platform/foundation/Notifications.h"
#ifdef ORRERY_WINDOW
#include "device/window/WindowedSimulator.h"
#endif

#include <filesystem>
#include <fstream>
#include <iostream>
#include <string>

namespace {

#ifdef ORRERY_WINDOW
// main passes this to badSimulatorRun, because the window branch further down exists only in a
// build with ORRERY_WINDOW.
constexpr bool kWindowBuilt = true;
#else
constexpr bool kWindowBuilt = false;
#endif

constexpr const char* kUsage = R"(usage: springboard-sim [--root DIR] --headless --script FILE|- [--dock-library PATH | --no-dock]
       springboard-sim [--root DIR] [--scale N] [--dock-library PATH | --no-dock]
       springboard-sim --help | --version)";
// This text is written by hand and not derived from the options main registers, so a changed
// option or command has to be changed here as well. It must not contain a closing parenthesis
// directly followed by a double quote, which would end the raw string.
constexpr const char* kHelp = R"(
Runs the simulated home screen on the device root DIR (made and set up with
the stock applications on first boot): --root DIR or --root=DIR, else
$ORRERY_ROOT.

With --headless it runs on a manual clock, executing the scenario FILE ("-"
reads standard input) one command per line. "#" starts a comment. Each life of
the home screen runs in a process of its own; a respring starts a new one that
keeps only the device's files and the clock's time.

Without --headless it shows the home screen in a window (N window pixels per
point; unless given, the largest that fits the display; the window can be
resized) on the real clock. Mouse: press, move and release is one finger (drag
the dock to scroll it, click to tap, press and hold to hold); the wheel, the
trackpad and the arrow keys scroll the dock by one item. A launch shows the
application's card until its home button, Home or Escape returns. Keys: r
rotates between portrait and landscape, s resprings, h or ? shows the help
(shown once at the first start, after the first-run alert), q or Escape quits. The title names the carousel type and
the hold action in force.
Settings written by another process with --notify arrive over the session bus.

Commands:
  boot | respring | layout | rotate N | dump [status]
  tap INDEX | tap X Y | drag DX DY SECONDS | hold [INDEX]
  launch ID [thread] | exit ID [thread] | badge ID N|none|TEXT | uninstall ID
  write KEY -string TEXT|-int N|-float X|-bool B|-array TEXT...|-int-array N...
  delete KEY | remove-settings | remove-marker | post NAME | advance SECONDS
  alert BUTTON | memory-warning | snapshot FILE (a PNG of the screen)
  device model TEXT | device idiom phone|pad | device version X.Y
  wait-for NAME SECONDS | wait-for-respring SECONDS
Points are in the dock view's coordinates. dump status writes only
{"homeScreen": BOOL}, whether the home screen is running.

wait-for serves the session bus in real time (the device clock stands still)
until the system-wide notification NAME has arrived, and fails after SECONDS.
Each arrival satisfies one wait-for. The six change notifications and the
device's sync notification ("OrreryDeviceSync:" and the device root as one
word, which orrery-device has the Settings application post) count from boot
on, so a post from another process that arrives before its wait-for line
still counts; any other name counts from its first wait-for on.

Another application of the same device root (settings-sim's Respring) asks
for a respring over the session bus; the home screen restarts after the
command during which the request arrived (in the window: at once).
wait-for-respring serves the bus until such a request arrives, and fails
after SECONDS; a respring already carried out during an earlier command
answers it at once.

Exit status: 0 when the scenario or the window ran to its end, 2 for an unknown
command or a bad argument, 1 when the device failed, 3 when no window can be
opened.)";

// Said once here, before any home-screen life starts, instead of once by
// each of them: they inherit the in-process centre, which holds no thread and
// no connection, and stay quiet.
void sayWhenNoSessionBus() {
    // Holds the reason when the bus cannot be reached and nothing when it can, in which case the
    // system-wide centre stays in use.
    const auto why = foundation::sessionBusUnreachable();
    if (!why) return;
    std::cerr << "springboard-sim: no session bus is running (" << *why
              << "): settings that other processes write with --notify will not arrive, and notifications "
                 "stay within the simulator"
              << std::endl;
    foundation::useInProcessSystemCenter();
}

}  // namespace

// Goes from the command line to one of two runs: parse, check the combination of options, make the
// device root, settle which notification centre is used, then open the window or run the script.
// Each step before the run that yields a status ends the program with it.
int main(int argc, char** argv) {
    device::SimulatorOptions options;
    // Set before parsing, so that it holds unless an option changes it: --dock-library replaces
    // the path and --no-dock empties it.
    options.dockLibraryPath = device::defaultDockLibrary();
    device::SimulatorRun run;
    arguments::CommandLine line("springboard-sim", kUsage, [] { return std::string(kHelp); });
    // The callbacks write into `options` through references, so it has to outlive the parsing.
    device::addSimulatorRunOptions(line.rootOption(), run)
        .flag("--no-dock", [&] { options.dockLibraryPath.reset(); })
        .text("--dock-library", "PATH", [&](const std::string& path) { options.dockLibraryPath = path; });
    if (auto status = line.parse(argc, argv)) return *status;
    if (auto status = device::badSimulatorRun(line, run, kWindowBuilt)) return *status;

    // Comes after both checks, so a command line they refuse leaves no new device root behind.
    if (auto status = line.makeDeviceRoot(options.deviceRoot, device::kScenarioFailed)) return *status;
    // Placed ahead of the branch so that windowed and headless runs are both covered.
    sayWhenNoSessionBus();
#ifdef ORRERY_WINDOW
    // Returns without looking at the script; only a headless run goes on to the lines below.
    if (!run.headless) return device::runInWindow(options, device::WindowOptions{run.scale});
#endif
    // Declared here, outside openScript, because the returned stream may be this very file and
    // must stay open until the scenario has run.
    std::ifstream file;
    std::istream* scenario = device::openScript("springboard-sim", run.script, file);
    // A null stream means the script could not be opened, which counts as a device failure (status
    // 1), not as a bad command.
    return scenario ? device::runScenario(*scenario, options) : device::kScenarioFailed;
}
