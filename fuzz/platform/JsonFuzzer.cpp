// Any bytes read as JSON must give a refusal or a value whose written form
// reads back to an equal value and the same text; copying and comparing the
// value must not overflow the stack, however deep the input nests.
#include "platform/foundation/JsonReader.h"

#include <nlohmann/json.hpp>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    auto value = foundation::parseJson(std::string_view(reinterpret_cast<const char*>(data), size));
    if (!value) return 0;
    const foundation::Json copy = *value;
    if (copy.value() != value->value()) std::abort();
    const std::string written = value->dump(0);
    auto again = foundation::parseJson(written);
    if (!again || again->value() != value->value() || again->dump(0) != written) std::abort();
    return 0;
}
