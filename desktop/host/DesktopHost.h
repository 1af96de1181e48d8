// orrery-desktop's home screen: the device's home-screen host with the dock
// library loaded into it, on the running X11 display, its applications from
// a desktop source, shown in the dock window at the edge of the primary
// monitor. Mouse input becomes touches (drag, click = tap, press and hold);
// the right button or the menu key opens the preferences window; a scenario
// (--script) drives it like the simulator, on a clock that follows real time.
// Interactive, it says when its first frame shows, and SIGUSR1 asks it how
// many frames it has drawn (an idle dock draws none).
#pragma once

#include "device/HomeScreen.h"

#include <chrono>
#include <filesystem>
#include <functional>
#include <istream>
#include <memory>
#include <optional>
#include <string>

namespace desktop {

// Exit codes.
inline constexpr int kHostOk = 0;
inline constexpr int kHostFailed = 1;
inline constexpr int kHostBadInput = 2;
inline constexpr int kHostNoDisplay = 3;
inline constexpr int kHostRespring = 10;  // start orrery-desktop again

struct HostOptions {
    std::filesystem::path root;  // the per-user device root
    std::optional<std::string> dockLibraryPath;
    std::optional<double> scale;     // nothing: Xft.dpi, else 1
    std::istream* script = nullptr;  // null: interactive
    std::string preferencesProgram;  // run with --root ROOT
    std::chrono::steady_clock::time_point startedAt = std::chrono::steady_clock::now();
};

// Makes the applications' source once the icon pixel scale is known.
using SourceMaker = std::function<std::shared_ptr<springboard::HomeScreenSource>(double scale, std::string& problem)>;

// Runs one life of the dock; problems go to stderr as "orrery-desktop: ...".
int runDesktopHost(const HostOptions& options, const SourceMaker& makeSource);

}  // namespace desktop
