// Export: the settings file copied to the exchange file, after asking when
// an earlier export there differs from the settings.
#pragma once

#include "platform/foundation/PropertyList.h"

namespace settings::exchange {

void Export();
// Writes the map to the exchange file and reports the outcome in an alert.
void writeSettings(const foundation::PlistDict& settings);

}  // namespace settings::exchange
