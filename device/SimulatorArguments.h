// The command-line options both simulators take to run either headless on a
// scenario or in a window, and the checks of their combination.
#pragma once

#include "tools/arguments/CommandLine.h"

#include <fstream>
#include <iostream>
#include <optional>
#include <string>

namespace device {

struct SimulatorRun {
    bool headless = false;
    std::string script;
    double scale = 0;  // 0: the largest that fits the display
};

inline arguments::CommandLine& addSimulatorRunOptions(arguments::CommandLine& line, SimulatorRun& run) {
    return line.flag("--headless", [&run] { run.headless = true; })
        .option("--scale", "N", arguments::numberIn(0.5, 4, run.scale))
        .text("--script", "FILE", run.script);
}

// The exit status when the options do not go together; `windowBuilt` says
// whether this build can open a window.
inline std::optional<int> badSimulatorRun(const arguments::CommandLine& line, const SimulatorRun& run,
                                          bool windowBuilt) {
    if (run.headless && run.script.empty()) return line.fail("--script FILE|- is required with --headless");
    if (!run.headless && !run.script.empty()) return line.fail("--script runs only with --headless");
    if (!run.headless && !windowBuilt)
        return line.fail("this build has no window (SDL2 was not found): use --headless");
    return std::nullopt;
}

// The scenario `script` names ("-": standard input), opened in `file`; null
// when it cannot be read, which is said on standard error.
inline std::istream* openScript(const std::string& program, const std::string& script, std::ifstream& file) {
    if (script == "-") return &std::cin;
    file.open(script);
    if (file) return &file;
    std::cerr << program << ": cannot read the script " << script << std::endl;
    return nullptr;
}

}  // namespace device
