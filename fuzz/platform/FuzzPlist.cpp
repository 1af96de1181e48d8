// Outside bytes into the property-list reader, and whatever it accepts back
// out through the writer, whose text the reader must accept in turn and read
// as the same value: a writer never makes a file that readers refuse or read
// otherwise. (The texts are compared: a NaN equals no value, itself included.)
#include "platform/foundation/PropertyList.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    auto value = foundation::parsePlist(std::span<const std::uint8_t>(data, size));
    if (!value) return 0;
    auto xml = foundation::toXmlPlist(*value);
    if (!xml) return 0;
    auto again = foundation::parsePlist(*xml);
    if (!again || foundation::toXmlPlist(*again) != xml) std::abort();
    return 0;
}
