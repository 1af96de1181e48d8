// Import: the exchange file replaces the settings file, without the
// applications this device does not have.
#pragma once

#include "platform/foundation/PropertyList.h"

#include <cstdint>
#include <set>
#include <string>

namespace settings::exchange {

// Drops from `enabledApps` the identifiers that are not installed and, when any
// was dropped, from `favApps` those not among the kept enabled ones. Returns
// how many enabled applications were dropped; with none both lists stay as
// they were.
std::int64_t dropMissingApplications(foundation::PlistDict& settings, const std::set<std::string>& installed);

void Import();

}  // namespace settings::exchange
