// Reads JSON text into a foundation::Json value (the simulator reads the dock
// library's debug state with it, and tests read its dumps).
#pragma once

#include "platform/foundation/Json.h"

#include <optional>
#include <string>
#include <string_view>

namespace foundation {

// Objects and arrays nested deeper than this are refused: reading, copying,
// comparing and writing a value recurse once per level.
inline constexpr std::size_t kMaxJsonDepth = 256;

// Nothing when the text is not exactly one JSON value in well-formed UTF-8
// (then `problem` says where it went wrong). A repeated member name keeps its
// first place and its last value. Time is linear in the length of the text.
std::optional<Json> parseJson(std::string_view text, std::string* problem = nullptr);

}  // namespace foundation
