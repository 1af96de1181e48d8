// The device's applications directory as the platform offers it to the
// product: names and icons from the application folders.
#pragma once

namespace device {

// Puts the device's directory behind the platform's for this process.
void registerInstalledApplicationsServices();

}  // namespace device
