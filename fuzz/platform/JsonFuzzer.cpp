// Any bytes read as JSON must give a refusal or a value whose written form
// reads back; from then on writing and reading change nothing (the first
// write may replace malformed UTF-8).
#include "platform/foundation/JsonReader.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    auto value = foundation::parseJson(std::string_view(reinterpret_cast<const char*>(data), size));
    if (!value) return 0;
    auto again = foundation::parseJson(value->dump(0));
    if (!again) std::abort();
    std::string settled = again->dump(0);
    auto third = foundation::parseJson(settled);
    if (!third || third->dump(0) != settled) std::abort();
    return 0;
}
