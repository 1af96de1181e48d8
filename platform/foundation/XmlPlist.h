// XML property-list text, read and written in one pass each, linear in the
// size at every size. The reader takes well-formed XML (expat underneath) in
// the forms writers produce; for anything else it answers nothing, and the
// caller hands the text to libplist's lenient parser instead, so every file
// libplist read reads the same. The writer's text is libplist's, byte for
// byte, except that a carriage return is written as "&#13;" so that an XML
// parser reads it back (a raw one would become a line feed).
#pragma once

#include "platform/foundation/PropertyList.h"

#include <optional>
#include <string>
#include <string_view>

namespace foundation::xmlplist {

// The value of the text, or nothing when the text is not well-formed XML or
// holds anything beyond the plain forms (the caller then reads it leniently).
// The text must already be within kMaxPlistBytes and kMaxPlistDepth.
std::optional<PlistValue> read(std::string_view text);

// The XML text of the value; nothing when `problem` names why it cannot be written.
std::optional<std::string> write(const PlistValue& value, PlistWriteProblem& problem);

}  // namespace foundation::xmlplist
