// The device runner: the home screen (springboard-sim) and the Settings
// application (settings-sim) of one device root on one session bus, both
// headless on their manual clocks, driven by one scenario whose lines name
// the application they go to ("home: dump", "settings: tap Respring").
#pragma once

#include <filesystem>
#include <istream>
#include <string>
#include <vector>

namespace device::runner {

struct RunnerOptions {
    std::filesystem::path deviceRoot;
    std::string springboardSim, settingsSim;       // the executables
    std::vector<std::string> homeOptions, settingsOptions;  // passed on (--dock-library, --bundle, ...)
    double waitSeconds = 30;  // how long the home screen may take to hear the Settings application
};

// Runs the scenario to its end or its first error; each dump is written to
// standard output as "home: {...}" or "settings: {...}", in scenario order;
// problems go to standard error as "orrery-device: line N: ...". Returns the
// simulators' exit codes: 0 done, 1 the device failed, 2 a bad line.
int runDeviceScenario(std::istream& script, const RunnerOptions& options);

}  // namespace device::runner
