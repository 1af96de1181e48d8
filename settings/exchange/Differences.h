// What differs between the current settings and an earlier export, as the
// lines the overwrite question lists.
#pragma once

#include "platform/foundation/PropertyList.h"

#include <string>
#include <vector>

namespace settings::exchange {

// The compared keys in their fixed order, one line per differing entry (a
// pair of per-orientation keys gives one line). Other keys are not compared.
std::vector<std::string> settingsFilesDifferencesWithDict(const foundation::PlistDict& current,
                                                          const foundation::PlistDict& exchanged);

// Equality by value: numbers (integers, reals, booleans) by their numeric
// value, texts by characters, lists element by element, maps entry by entry.
bool sameValue(const foundation::PlistValue& a, const foundation::PlistValue& b);

}  // namespace settings::exchange
