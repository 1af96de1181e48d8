// Reads JSON text into a foundation::Json value (the simulator reads the dock
// library's debug state with it, and tests read its dumps).
#pragma once

#include "platform/foundation/Json.h"

#include <optional>
#include <string>
#include <string_view>

namespace foundation {

// Nothing when the text is not exactly one JSON value (then `problem` says
// where it went wrong). Nesting deeper than 256 levels is refused.
std::optional<foundation::Json> parseJson(std::string_view text, std::string* problem = nullptr);

}  // namespace foundation
