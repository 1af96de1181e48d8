/*
 * Checks how a top-level window is matched to an installed application, and what is built on that
 * match: the set of running applications and the window to bring forward. The cases share one
 * table of applications. The first test feeds in class and instance strings alone, the second
 * starts real processes so that a window's pid leads to something in /proc, and the last works on
 * plain lists of windows without a pid.
 */
#include "desktop/windows/WindowMatching.h"
#include "tests/desktop/support/ChildProcess.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <thread>

using namespace desktop;
using desktop_test::ChildProcess;

namespace {

// The sleeper's command is the program that the test processes run. The launched entry names a
// command that none of them runs, so its desktop file path is what can lead to it.
const std::vector<DesktopApplication> kApplications = {
    {"org.example.Editor", "Editor", "", "ScribbleWin", "/usr/bin/scribble", "/apps/org.example.Editor.desktop"},
    {"org.example.Terminal", "Terminal", "", "", "term", "/apps/org.example.Terminal.desktop"},
    {"calc", "Calculator", "", "", "calculator-bin", "/apps/calc.desktop"},
    // Claims the Terminal's class by its StartupWMClass, which outranks the ID.
    {"org.example.Shell", "Shell", "", "Terminal", "shell", "/apps/org.example.Shell.desktop"},
    {"sleeper", "Sleeper", "", "", "/bin/sleep", "/apps/sleeper.desktop"},
    {"launched", "Launched", "", "", "something-else", "/apps/launched.desktop"},
};

std::string matched(const TopLevelWindow& window) {
    const auto* application = applicationForWindow(window, kApplications);
    return application ? application->id : "(none)";
}

TEST(WindowMatching, MatchesByStartupClassThenWindowClassAgainstTheId) {
    struct Case {
        const char* instance;
        const char* wmClass;
        const char* expected;
    } cases[] = {
        {"scribble", "scribblewin", "org.example.Editor"},
        {"ScribbleWin", "Other", "org.example.Editor"},
        {"editor", "Whatever", "org.example.Editor"},
        {"", "Terminal", "org.example.Shell"},
        {"", "org.example.terminal", "org.example.Terminal"},
        {"CALC", "", "calc"},
        {"example", "org", "(none)"},
        {"", "", "(none)"},
    };
    // The window takes its class before its instance, the reverse of Case. With class "Terminal"
    // both the Shell's StartupWMClass and the last part of org.example.Terminal fit, and the Shell
    // wins; "example" and "org" are inner parts of IDs and match nothing.
    for (const auto& c : cases)
        EXPECT_EQ(matched({1, c.wmClass, c.instance, 0}), c.expected) << c.instance << "/" << c.wmClass;
}

// A process of the test's own, running the sleep program, optionally with
// the mark GIO leaves on what it launches.
class SleepingProcess {
public:
    // The mark must name the pid of sleep itself: $$ is the shell's pid, and exec keeps it when
    // the shell becomes sleep.
    explicit SleepingProcess(const std::vector<std::string>& environment, bool markOwnPid)
        : child_({"sh", "-c",
                  std::string(markOwnPid ? "GIO_LAUNCHED_DESKTOP_FILE_PID=$$ " : "") + "exec sleep 60"},
                 environment) {
        // Until sh has become sleep, /proc shows the shell.
        auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        // With an error code, a link that cannot be read gives an empty path, so the loop tries
        // again instead of throwing.
        std::error_code error;
        auto exe = std::filesystem::path("/proc") / std::to_string(child_.pid()) / "exe";
        while (std::filesystem::read_symlink(exe, error).filename() != "sleep" &&
               std::chrono::steady_clock::now() < deadline)
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    int pid() const { return child_.pid(); }

private:
    ChildProcess child_;
};

TEST(WindowMatching, FallsBackToTheProcessThatOwnsTheWindow) {
    const std::string mark = "GIO_LAUNCHED_DESKTOP_FILE=/apps/launched.desktop";
    SleepingProcess plain({}, false);
    SleepingProcess launched({mark}, true);
    // Here the mark names pid 1, as if it had been inherited from some other launched process, so
    // it must be ignored and the executable decides.
    SleepingProcess inherited({mark, "GIO_LAUNCHED_DESKTOP_FILE_PID=1"}, false);
    EXPECT_EQ(matched({1, "Unknown", "unknown", plain.pid()}), "sleeper");
    EXPECT_EQ(matched({2, "Unknown", "unknown", launched.pid()}), "launched");
    EXPECT_EQ(matched({3, "Unknown", "unknown", inherited.pid()}), "sleeper");
    // The class still comes first.
    EXPECT_EQ(matched({4, "calc", "calc", launched.pid()}), "calc");
    EXPECT_EQ(matched({5, "Unknown", "unknown", 0}), "(none)");
    EXPECT_EQ(matched({6, "Unknown", "unknown", 999999999}), "(none)");
}

TEST(WindowMatching, RunningIdsAndTheWindowToActivate) {
    std::vector<TopLevelWindow> windows = {
        {10, "Other", "x", 0}, {11, "calc", "calc", 0}, {12, "ScribbleWin", "s", 0}, {13, "calc", "calc", 0}};
    EXPECT_EQ(runningApplicationIds(windows, kApplications), (std::set<std::string>{"calc", "org.example.Editor"}));
    // Windows 11 and 13 both belong to calc; the first in the list is the one expected.
    EXPECT_EQ(windowForApplication("calc", windows, kApplications), 11u);
    EXPECT_EQ(windowForApplication("org.example.Editor", windows, kApplications), 12u);
    EXPECT_EQ(windowForApplication("sleeper", windows, kApplications), std::nullopt);
    EXPECT_TRUE(runningApplicationIds({}, kApplications).empty());
    EXPECT_TRUE(runningApplicationIds(windows, {}).empty());
}

}  // namespace
