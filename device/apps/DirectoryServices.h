// The installed-applications directory as the platform offers it to the
// product: names and icons, read afresh from the application folders.
#pragma once

#include "platform/ui/Image.h"

#include <string>

namespace device {

// The icon of an installed application at `points` x `points` on the main
// screen's scale, drawn from the bundle's icon file nearest in size; null
// when the application or its icon is missing.
ui::Image::Ptr installedAppIcon(const std::string& bundleIdentifier, double points);

// Registers the directory and its icons with the platform for this process.
void registerInstalledApplicationsServices();

}  // namespace device
