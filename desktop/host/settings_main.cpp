// orrery-settings: the Settings application as the dock's preferences window
// on the desktop; its editors list the desktop's applications with the icons
// of the user's icon theme instead of a device's application folders.
#include "desktop/host/DesktopHomeScreenSource.h"
#include "device/apps/DirectoryServices.h"
#include "device/settings-app/SettingsMain.h"

int main(int argc, char** argv) {
    device::useHostApplications(
        [] { return std::make_shared<desktop::DesktopHomeScreenSource>(2.0, nullptr, nullptr); });
    return device::settingsapp::settingsMain("orrery-settings", argc, argv);
}
