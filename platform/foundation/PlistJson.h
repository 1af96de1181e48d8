// A property-list value shown as JSON, for the tools' and the simulator's output.
#pragma once

#include "platform/foundation/Json.h"
#include "platform/foundation/PropertyList.h"

namespace foundation {

// Scalars, lists and dictionaries as themselves; data as {"dataBytes": N};
// dates as {"dateSecondsSince2001": S}.
Json plistToJson(const PlistValue& value);

}  // namespace foundation
