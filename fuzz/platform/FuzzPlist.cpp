// Outside bytes into the property-list reader, and whatever it accepts back
// out through the writer.
#include "platform/foundation/PropertyList.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    auto value = foundation::parsePlist(std::span<const std::uint8_t>(data, size));
    if (value) foundation::toXmlPlist(*value);
    return 0;
}
