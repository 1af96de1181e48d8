#include "device/apps/DirectoryServices.h"

#include "device/apps/AppDirectory.h"

namespace device {

void registerInstalledApplicationsServices() { ui::setApplicationSource(appDirectory()); }

}  // namespace device
