// settings-sim's scenario files are outside input: every line must parse to
// a command or an error message, never crash.
#include "device/settings-app/SettingsCommand.h"

#include <cstddef>
#include <cstdint>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string_view text(reinterpret_cast<const char*>(data), size);
    while (!text.empty()) {
        auto end = text.find('\n');
        device::settingsapp::parseCommandLine(text.substr(0, end));
        if (end == std::string_view::npos) break;
        text.remove_prefix(end + 1);
    }
    return 0;
}
