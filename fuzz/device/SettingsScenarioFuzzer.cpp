// Short scenarios of the Settings application, run in this process on the
// manual clock: whatever a few lines do to the pages, the application never
// crashes and its dump stays valid JSON. The application boots once on a
// temporary device root; each input starts on the root page, with no
// settings file and the first run done. Lines that touch the host's files
// (snapshot, put), wait in real time (wait-for) or run the clock long are
// left out.
#include "device/settings-app/SettingsSession.h"
#include "platform/foundation/Clock.h"
#include "platform/foundation/DeviceFiles.h"
#include "platform/foundation/Notifications.h"
#include "platform/foundation/RunLoop.h"

#include <nlohmann/json.hpp>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <sstream>
#include <string_view>
#include <system_error>

namespace {

using namespace device::settingsapp;

constexpr int kMaxLines = 8;
constexpr double kMaxSeconds = 2;  // per line: a few long lines would make an input slow

double secondsOf(const Command& c) {
    if (auto* a = std::get_if<command::Advance>(&c)) return a->seconds;
    if (auto* s = std::get_if<command::Step>(&c)) return s->seconds;
    if (auto* p = std::get_if<command::Pick>(&c)) return p->seconds;
    if (auto* d = std::get_if<command::PreviewDrag>(&c)) return d->seconds;
    return 0;
}

bool fitsTheFuzzer(const Command& c) {
    return !std::holds_alternative<command::Boot>(c) && !std::holds_alternative<command::Snapshot>(c) &&
           !std::holds_alternative<command::Put>(c) && !std::holds_alternative<command::WaitFor>(c) &&
           secondsOf(c) <= kMaxSeconds;
}

SettingsSession& bootedSession() {
    static SettingsSession* session = [] {
        static char name[] = "/tmp/orrery_fuzz_settings_XXXXXX";
        if (!mkdtemp(name)) std::abort();
        std::atexit([] {
            std::error_code ignored;
            std::filesystem::remove_all(name, ignored);
        });
        foundation::setDeviceRoot(name);
        foundation::useInProcessSystemCenter();
        foundation::RunLoop::main().setClock(std::make_shared<foundation::ManualClock>(1000.0));
        auto* booted = new SettingsSession(ORRERY_SETTINGS_BUNDLE);
        std::ostringstream ignored;
        if (!booted->execute(command::Boot{}, ignored).ok()) std::abort();
        return booted;
    }();
    return *session;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    SettingsSession& session = bootedSession();
    std::ostringstream out;
    for (const Command& start : {Command(command::RemoveSettings{}), Command(command::CreateMarker{}),
                                 Command(command::Open{})})
        if (!session.execute(start, out).ok()) std::abort();
    std::string_view text(reinterpret_cast<const char*>(data), size);
    for (int lines = 0; lines < kMaxLines && !text.empty(); ++lines) {
        const auto end = text.find('\n');
        const auto parsed = parseCommandLine(text.substr(0, end));
        // A bad line or a failed command ends the scenario, as it ends settings-sim.
        if (!parsed.ok()) break;
        if (parsed.command && fitsTheFuzzer(*parsed.command) && !session.execute(*parsed.command, out).ok()) break;
        if (end == std::string_view::npos) break;
        text.remove_prefix(end + 1);
    }
    std::ostringstream dump;
    session.execute(command::Dump{}, dump);
    if (!nlohmann::json::accept(dump.str())) std::abort();
    return 0;
}
