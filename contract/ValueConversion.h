// Conversion of stored settings values to what a reader needs. A stored
// scalar converts whatever its stored type (a number or a text); a list, a
// dictionary, data or a date counts as missing, and so does no value at all
// (a null pointer), so the reader's own fallback applies.
#pragma once

#include "platform/foundation/PropertyList.h"

#include <cstdint>
#include <optional>
#include <string_view>

namespace contract {

// The value stored under a key, or null when the key is absent.
const foundation::PlistValue* valueForKey(const foundation::PlistDict& settings, std::string_view key);
// The same when the value is a scalar (a text, a number or a boolean); a list,
// a dictionary, data or a date under a scalar key counts as missing.
const foundation::PlistValue* scalarForKey(const foundation::PlistDict& settings, std::string_view key);

// Numbers truncate toward zero (saturating at the 64-bit range, NaN gives 0);
// texts give their longest leading integer.
std::optional<std::int64_t> toInteger(const foundation::PlistValue* value);
// Numbers give their value; texts are read by the lenient number rule.
std::optional<double> toReal(const foundation::PlistValue* value);
// Numbers are true when non-zero; texts are read by the lenient boolean rule.
std::optional<bool> toBoolean(const foundation::PlistValue* value);

}  // namespace contract
