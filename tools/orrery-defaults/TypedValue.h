// A settings value given on a command line as a type flag and its words:
// the settings tool's `write` and the simulator's `write` command read them alike.
#pragma once

#include "platform/foundation/PropertyList.h"

#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace tools {

inline constexpr const char* kTypedValueForms =
    "-string TEXT | -int N | -float X | -bool true|false | -array TEXT... | -int-array N... "
    "(-integer, -real, -boolean also)";

// `-string`, `-int` (`-integer`), `-float` (`-real`) and `-bool` (`-boolean`) take exactly one word; `-array` and
// `-int-array` any number. Each word must be its value whole: integers and
// reals in decimal (an optional sign, no blanks, no locale), booleans as
// true/false, yes/no or 1/0 in any case. Nothing when the type is unknown or a
// word does not parse; `problem` then says why.
std::optional<foundation::PlistValue> parseTypedValue(std::string_view type, std::span<const std::string> words,
                                                      std::string& problem);

}  // namespace tools
