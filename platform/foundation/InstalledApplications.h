// The installed-applications directory: every application installed on the
// device, hidden system services included. The hosting device process
// registers the directory at start; product code only asks.
#pragma once

#include <functional>
#include <map>
#include <string>

namespace foundation {

// Bundle identifier -> display name (the identifier when the bundle names none).
using ApplicationNames = std::map<std::string, std::string>;
using InstalledApplicationsSource = std::function<ApplicationNames()>;

// Replaces the process's directory; an empty source leaves none.
void setInstalledApplicationsSource(InstalledApplicationsSource source);
// Read afresh on every call; empty when no directory is registered.
ApplicationNames installedApplications();

}  // namespace foundation
