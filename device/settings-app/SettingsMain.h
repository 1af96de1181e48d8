// settings-sim's command line: its options, its window or its scenario.
#pragma once

namespace device::settingsapp {

// Runs the Settings application as the program's arguments say; returns its exit status.
int settingsMain(int argc, char** argv);

}  // namespace device::settingsapp
