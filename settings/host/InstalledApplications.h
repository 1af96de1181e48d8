// The installed-applications directory as the settings pages see it.
#pragma once

#include <set>
#include <string>

namespace settings::host {

// The bundle identifiers of every installed application (hidden ones too).
std::set<std::string> installedApplicationIdentifiers();

}  // namespace settings::host
