// The device runner's scenario is outside input: every line is routed to one
// application with a command it accepts, or refused with a short message in
// UTF-8, never both and never a crash.
#include "device/runner/RoutedLine.h"
#include "platform/foundation/Json.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

namespace {

// Longer than any message the runner writes, cut ones included.
constexpr std::size_t kLongestMessage = 1000;

void check(const device::runner::RoutedLine& routed) {
    if (!routed.error.empty() && routed.role) std::abort();                   // refused and routed
    if (routed.error.size() > kLongestMessage) std::abort();                   // not cut
    if (foundation::malformedUtf8At(routed.error)) std::abort();               // not text
    if (routed.isDump && !routed.role) std::abort();                           // a dump for nobody
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string_view text(reinterpret_cast<const char*>(data), size);
    while (!text.empty()) {
        const auto end = text.find('\n');
        check(device::runner::routeLine(text.substr(0, end)));
        if (end == std::string_view::npos) break;
        text.remove_prefix(end + 1);
    }
    return 0;
}
