// How orrery-defaults shows settings values: one value as plain text, the
// dock's effective values as JSON.
#pragma once

#include "contract/DockValues.h"
#include "platform/foundation/Json.h"
#include "platform/foundation/PropertyList.h"

#include <string>

namespace tools {

// Texts as they stand, integers in decimal, reals in the shortest form that
// reads back exactly and always with a "." or an exponent (so 9.0 stays
// apart from 9), booleans as true/false; lists, dictionaries, data and dates
// as an XML property list of the value.
std::string plainText(const foundation::PlistValue& value);

// Colours as {"red", "green", "blue", "alpha"} on the unit scale; nothing as null.
foundation::Json toJson(const contract::DockValue& value);

}  // namespace tools
