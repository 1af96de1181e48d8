// Between the settings file's values and the row model's values.
#pragma once

#include "platform/foundation/PropertyList.h"
#include "platform/runtime/Runtime.h"

#include <optional>

namespace settings::host {

// Texts, numbers, booleans and lists carry over; dictionaries, data and dates
// have no row value and give nil (inside a list they are left out).
runtime::Value runtimeValue(const foundation::PlistValue& value);
// Nothing for nil and objects, which the settings file cannot hold.
std::optional<foundation::PlistValue> plistValue(const runtime::Value& value);

}  // namespace settings::host
