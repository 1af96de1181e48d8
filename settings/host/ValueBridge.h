// Between the settings file's values and the row model's values.
#pragma once

#include "platform/foundation/PropertyList.h"
#include "platform/runtime/Runtime.h"

#include <cstdint>
#include <optional>

namespace settings::host {

// Texts, numbers, booleans and lists carry over; dictionaries, data and dates
// have no row value and give nil (inside a list they are left out).
runtime::Value runtimeValue(const foundation::PlistValue& value);
// Nothing for nil and objects, which the settings file cannot hold.
std::optional<foundation::PlistValue> plistValue(const runtime::Value& value);

// A row value as a reader of the settings file would take it: texts by the
// contract's lenient rules ("YES" is true, " 12abc" is 12), numbers as they
// are; nil, objects and lists give nothing, so the caller's fallback applies.
std::optional<bool> booleanOf(const runtime::Value& value);
std::optional<double> realOf(const runtime::Value& value);
std::optional<std::int64_t> integerOf(const runtime::Value& value);

}  // namespace settings::host
