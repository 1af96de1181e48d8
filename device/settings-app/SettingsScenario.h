// settings-sim's runs: a scenario on the manual clock, or the window.
#pragma once

#include "device/Supervisor.h"

#include <filesystem>
#include <istream>

namespace device::settingsapp {

struct SettingsOptions {
    std::filesystem::path deviceRoot;
    std::filesystem::path builtBundle;  // the bundle folder the build made
    double startTime = 1000.0;          // the manual clock's first reading
};

// Runs the scenario to its end or its first error; problems go to stderr as
// "settings-sim: line N: ...". Returns kScenarioOk, kScenarioBadInput or kScenarioFailed.
int runScenario(std::istream& script, const SettingsOptions& options);

}  // namespace device::settingsapp
