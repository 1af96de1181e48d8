// How orrery-defaults shows settings values: one value as plain text, the
// dock's effective values as JSON.
#pragma once

#include "contract/DockValues.h"
#include "platform/foundation/Json.h"
#include "platform/foundation/PropertyList.h"

#include <string>

namespace tools {

// How reals are shown: exactly as stored, or (for the values the dock holds
// in single precision) in the shortest form that reads back to the same
// single-precision value: 0.85, not 0.8500000238418579.
enum class Reals { stored, single };

// Texts as they stand, integers in decimal, reals in the shortest form that
// reads back (see Reals) and always with a "." or an exponent (so 9.0 stays
// apart from 9), booleans as true/false; lists, dictionaries, data and dates
// as an XML property list of the value, without a final newline.
std::string plainText(const foundation::PlistValue& value, Reals reals = Reals::stored);

// The same on one line: a text in double quotes, a list as [a, b] (its
// elements as plainText shows them), a dictionary as {key: value, ...}.
std::string oneLineText(const foundation::PlistValue& value, Reals reals = Reals::stored);

// Colours as {"red", "green", "blue", "alpha"} on the unit scale; nothing as
// null; reals as Reals::single shows them.
foundation::Json toJson(const contract::DockValue& value);

}  // namespace tools
