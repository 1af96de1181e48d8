// Reads JSON text into a foundation::Json value: the dock library hands its
// debug state over as text, and the dump embeds it as a value.
#pragma once

#include "platform/foundation/Json.h"

#include <optional>
#include <string>
#include <string_view>

namespace device {

// Nothing when the text is not exactly one JSON value (then `problem` says
// where it went wrong). Nesting deeper than 256 levels is refused.
std::optional<foundation::Json> parseJson(std::string_view text, std::string* problem = nullptr);

}  // namespace device
