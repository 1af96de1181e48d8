// orrery-desktop: the dock library in a home screen on the running X11
// display, with the desktop's own applications, icons, windows and badges.
#include "desktop/host/Autostart.h"
#include "desktop/host/DesktopHomeScreenSource.h"
#include "desktop/host/DesktopHost.h"
#include "desktop/windows/XcbRunningWindows.h"
#include "device/DefaultDockLibrary.h"
#include "device/InstalledBeside.h"
#include "tools/arguments/CommandLine.h"
#include "platform/foundation/Notifications.h"
#include "platform/foundation/RunLoop.h"

#include <unistd.h>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <string>
#include <system_error>
#include <vector>

namespace {

constexpr const char* kUsage = R"(usage: orrery-desktop [--root DIR] [--scale N] [--dock-library PATH] [--script FILE|-]
       orrery-desktop --autostart on|off [--root DIR]
       orrery-desktop --preferences [--root DIR]
       orrery-desktop --help | --version)";
constexpr const char* kHelp = R"(
Shows the Orrery dock at the bottom edge of the primary monitor of the running
X11 display (the left edge, vertical, with the setting vertLandscape), with the
applications of the desktop's entries and the icons of the user's icon theme.

Mouse: drag or scroll the wheel to turn the carousel, click an icon to start
its application (or to bring its window forward when it runs), press and hold
for the hold action. The right button or the menu key opens the preferences
(Orrery Settings).

  --root DIR        the settings, the first-run marker and the exchange file
                    live under DIR (default: $XDG_DATA_HOME/orrery)
  --scale N         window pixels per point, 0.5 to 4 (default: Xft.dpi / 96)
  --dock-library P  the dock library to load
  --script FILE     runs a scenario instead of waiting for the user ("-" reads
                    standard input), on a clock that follows real time:
                    tap INDEX | tap X Y | drag DX DY SECONDS | hold [INDEX]
                    advance SECONDS | wait-for NAME SECONDS | alert BUTTON
                    write KEY -TYPE VALUE... | post NAME | snapshot FILE | dump
  --autostart on    starts the dock with the session (writes
                    $XDG_CONFIG_HOME/autostart/orrery-desktop.desktop)
  --autostart off   no longer does (removes that file)
  --preferences     opens Orrery Settings on the same settings and ends

Exit status: 0 at the end, 1 when the dock failed, 2 for a bad option or
scenario line, 3 when no display can be opened.)";

// What the command line yields. An empty autostart means the option was not given, while false
// means it was given as off. The script is only a name here; main turns it into the stream that
// host.script points to.
struct Arguments {
    desktop::HostOptions host;
    std::string script;
    std::optional<bool> autostart;
    bool preferences = false;
    // The root has a default before parsing, so its value alone cannot tell whether the user chose
    // it.
    bool rootGiven = false;
};

std::filesystem::path defaultRoot() {
    const char* data = std::getenv("XDG_DATA_HOME");
    // Unset, empty and relative values all fall through to HOME. With XDG_DATA_HOME=/data the
    // result is /data/orrery. Without HOME the path is relative, and main later makes it absolute
    // from the working directory.
    if (data && *data == '/') return std::filesystem::path(data) / "orrery";
    const char* home = std::getenv("HOME");
    return std::filesystem::path(home ? home : "") / ".local/share/orrery";
}

std::string preferencesProgram() {
    // A settings program installed next to this one wins over ORRERY_SETTINGS_PROGRAM, so a moved
    // installation keeps using its own.
    if (auto installed = device::installedBesideThisProgram("orrery-settings")) return installed->string();
    return ORRERY_SETTINGS_PROGRAM;
}

std::filesystem::path thisProgram() {
    std::error_code error;
    // The link names the running executable whatever argv[0] and the working directory are. Both
    // the autostart entry and the respring start the dock by this path.
    auto path = std::filesystem::read_symlink("/proc/self/exe", error);
    return error ? std::filesystem::path("orrery-desktop") : path;
}

// Gives the exit status when the program should end here, or nothing when it should go on. The
// callbacks fill args while line.parse runs, so values already there act as defaults.
std::optional<int> parse(int argc, char** argv, Arguments& args) {
    arguments::CommandLine line("orrery-desktop", kUsage, [] { return std::string(kHelp); });
    // Zero lies below the smallest accepted value, 0.5, and so stands for "not given": host.scale
    // then keeps its own default.
    double scale = 0;
    line.text("--root", "DIR",
              [&](const std::string& root) {
                  args.host.root = root;
                  args.rootGiven = true;
              })
        .option("--scale", "N", arguments::numberIn(0.5, 4, scale))
        .text("--dock-library", "PATH", [&](const std::string& path) { args.host.dockLibraryPath = path; })
        .text("--script", "FILE|-", args.script)
        .option("--autostart", "on|off",
                [&](const std::string& value) -> std::optional<std::string> {
                    // A returned text is the complaint about the value; nullopt accepts it.
                    if (value != "on" && value != "off") return "takes on or off";
                    args.autostart = value == "on";
                    return std::nullopt;
                })
        .flag("--preferences", [&] { args.preferences = true; });
    if (auto status = line.parse(argc, argv)) return status;
    if (scale > 0) args.host.scale = scale;
    return std::nullopt;
}

int autostart(const Arguments& args) {
    std::string problem;
    bool done = false;
    if (*args.autostart) {
        std::vector<std::string> command{thisProgram().string()};
        // The root is written into the entry only when the user gave it. Otherwise each session
        // start works out the default from its own environment.
        if (args.rootGiven) command.insert(command.end(), {"--root", args.host.root.string()});
        done = desktop::enableAutostart(command, problem);
    } else {
        done = desktop::disableAutostart(problem);
    }
    if (!done) {
        std::cerr << "orrery-desktop: " << problem << std::endl;
        return desktop::kHostFailed;
    }
    std::cout << "orrery-desktop: autostart " << (*args.autostart ? "on: " : "off: ")
              << desktop::autostartEntryPath().string() << std::endl;
    return desktop::kHostOk;
}

// Said once: without a session bus live settings and badges do not arrive.
void sayWhenNoSessionBus() {
    const auto why = foundation::sessionBusUnreachable();
    if (!why) return;
    std::cerr << "orrery-desktop: no session bus is running (" << *why
              << "): settings changed in Orrery Settings arrive only after a restart, and no badges arrive"
              << std::endl;
    // This must happen before runDesktopHost, because desktopSource asks which system center is in
    // use when it decides whether to connect the badges.
    foundation::useInProcessSystemCenter();
}

// Handed to runDesktopHost, which calls it for the home screen's contents. The error parameter
// stays unnamed because no failure here is fatal: without windows or badges the source is built
// with null in their place and the reason goes to standard error.
std::shared_ptr<springboard::HomeScreenSource> desktopSource(double scale, std::string&) {
    auto& loop = foundation::RunLoop::main();
    std::string problem;
    auto windows = desktop::XcbRunningWindows::connect(loop, problem);
    if (!windows) std::cerr << "orrery-desktop: running applications are not shown: " << problem << std::endl;
    std::unique_ptr<desktop::LauncherEntryBadges> badges;
    // Without the bus the badges stay null and nothing is printed here, since sayWhenNoSessionBus
    // has already said so.
    if (foundation::systemCenterUsesBus()) {
        badges = desktop::LauncherEntryBadges::connect(loop, problem);
        if (!badges) std::cerr << "orrery-desktop: badges are not shown: " << problem << std::endl;
    }
    return std::make_shared<desktop::DesktopHomeScreenSource>(scale, std::move(windows), std::move(badges));
}

}  // namespace

int main(int argc, char** argv) {
    Arguments args;  // its start time is the program's
    // Defaults come before parse so that the options can replace them.
    args.host.root = defaultRoot();
    args.host.dockLibraryPath = device::defaultDockLibrary();
    if (auto done = parse(argc, argv, args)) return *done;
    // Handled before the settings directory is made, so switching autostart creates no root.
    if (args.autostart) return autostart(args);

    std::error_code error;
    // The error codes are not looked at one by one: the is_directory test below catches a failed
    // creation as well as a plain file in the way.
    std::filesystem::create_directories(args.host.root, error);
    args.host.root = std::filesystem::absolute(args.host.root, error);
    if (!std::filesystem::is_directory(args.host.root)) {
        std::cerr << "orrery-desktop: cannot use " << args.host.root << " for the settings" << std::endl;
        return desktop::kHostFailed;
    }
    args.host.preferencesProgram = preferencesProgram();
    if (args.preferences) {
        std::string root = args.host.root.string();
        // On success the settings program replaces this process and execl does not return, so the
        // lines after it run only on failure. The argument list is variadic, which is why its end
        // needs a null of pointer type.
        execl(args.host.preferencesProgram.c_str(), args.host.preferencesProgram.c_str(), "--root", root.c_str(),
              static_cast<char*>(nullptr));
        std::cerr << "orrery-desktop: cannot open the preferences (" << args.host.preferencesProgram << ")"
                  << std::endl;
        return desktop::kHostFailed;
    }
    // Declared at this level because host.script points to it and the stream must stay open while
    // runDesktopHost runs.
    std::ifstream file;
    if (args.script == "-") {
        args.host.script = &std::cin;
    } else if (!args.script.empty()) {
        file.open(args.script);
        if (!file) {
            std::cerr << "orrery-desktop: cannot read the script " << args.script << std::endl;
            return desktop::kHostFailed;
        }
        args.host.script = &file;
    }
    // Comes after the autostart and preferences branches, so the notice appears only when the dock
    // itself starts.
    sayWhenNoSessionBus();
    int code = desktop::runDesktopHost(args.host, desktopSource);
    if (code != desktop::kHostRespring) return code;
    // A respring starts the dock anew, the library loaded afresh.
    std::cout << "orrery-desktop: respring: starting again" << std::endl;
    std::string program = thisProgram().string();
    // The new process gets the same argv and so the same options. The message above is flushed by
    // endl first, as execv would discard buffered output.
    execv(program.c_str(), argv);
    std::cerr << "orrery-desktop: cannot start again: " << program << std::endl;
    return desktop::kHostFailed;
}
