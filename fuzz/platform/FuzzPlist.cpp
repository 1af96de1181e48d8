// Outside bytes into the property-list reader, and whatever it accepts back
// out through the writer, whose text the reader must accept in turn: a writer
// never makes a file that readers refuse.
#include "platform/foundation/PropertyList.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    auto value = foundation::parsePlist(std::span<const std::uint8_t>(data, size));
    if (!value) return 0;
    if (auto xml = foundation::toXmlPlist(*value); xml && !foundation::parsePlist(*xml)) std::abort();
    return 0;
}
