// The device's applications directory as the platform offers it to the
// product: names and icons from the application folders, or those of the
// host the process runs on when it is not the simulated device.
#pragma once

#include "platform/ui/ApplicationDirectory.h"

#include <functional>
#include <memory>

namespace device {

// Puts the device's directory (or the host's applications) behind the platform's for this process.
void registerInstalledApplicationsServices();
// From here on the directory offers the source `make` gives instead of the
// device's folders (empty: the folders again). It is made at the first
// registration, in the process (or forked life) that uses it.
void useHostApplications(std::function<std::shared_ptr<ui::ApplicationSource>()> make);

}  // namespace device
