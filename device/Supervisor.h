// The respring supervisor: reads a scenario, checks every line, and runs each
// life of the home screen in a child process of its own (forked before
// anything of the platform is loaded). A respring ends the child and starts a
// new one; only the files of the device root and the clock's time carry over.
// The supervisor itself never touches the platform.
#pragma once

#include <filesystem>
#include <istream>
#include <optional>
#include <string>

namespace device {

struct SimulatorOptions {
    std::filesystem::path deviceRoot;
    std::optional<std::string> dockLibraryPath;  // nothing: the stock home screen
    double startTime = 1000.0;                   // the manual clock's first reading
};

// Exit codes of a scenario run.
inline constexpr int kScenarioOk = 0;
inline constexpr int kScenarioFailed = 1;    // the device failed (a process died, a library did not load, ...)
inline constexpr int kScenarioBadInput = 2;  // an unknown command or a bad argument

// Runs the scenario to its end or its first error; problems go to stderr as
// "springboard-sim: line N: ...". Returns one of the exit codes above.
int runScenario(std::istream& script, const SimulatorOptions& options);

}  // namespace device
