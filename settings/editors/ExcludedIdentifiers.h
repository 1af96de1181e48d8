// The system services and internal applications the enabled-applications
// editor offers only while its hidden-apps switch is on.
#pragma once

#include <string_view>

namespace settings::editors {

// Exact, case-sensitive membership.
bool isExcludedIdentifier(std::string_view bundleIdentifier);

}  // namespace settings::editors
