// settings-sim's command line: its options, its window or its scenario.
#pragma once

#include <string>

namespace device::settingsapp {

// Runs the Settings application as the program's arguments say; returns its
// exit status. `program` names it in its usage and messages.
int settingsMain(const std::string& program, int argc, char** argv);

}  // namespace device::settingsapp
