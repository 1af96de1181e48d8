// settings-sim: runs the simulated Settings application with the settings
// bundle loaded into it, driven by a scenario of user actions and device events.
#include "device/settings-app/SettingsMain.h"

int main(int argc, char** argv) { return device::settingsapp::settingsMain("settings-sim", argc, argv); }
