#include "device/settings-app/SettingsScenario.h"

#include "device/settings-app/SettingsSession.h"
#include "platform/foundation/Clock.h"
#include "platform/foundation/DeviceFiles.h"
#include "platform/foundation/RunLoop.h"

#include <iostream>
#include <string>

namespace device::settingsapp {
namespace {

int exitCode(const Outcome& outcome) {
    switch (outcome.kind) {
        case Outcome::Kind::Done: return kScenarioOk;
        case Outcome::Kind::BadArgument: return kScenarioBadInput;
        case Outcome::Kind::Failure: return kScenarioFailed;
    }
    return kScenarioFailed;
}

}  // namespace

int runScenario(std::istream& script, const SettingsOptions& options) {
    foundation::setDeviceRoot(options.deviceRoot);
    foundation::RunLoop::main().setClock(std::make_shared<foundation::ManualClock>(options.startTime));
    SettingsSession session(options.builtBundle);
    std::string line;
    for (int number = 1; std::getline(script, line); ++number) {
        auto parsed = parseCommandLine(line);
        Outcome outcome = parsed.ok() ? Outcome::done() : Outcome::badArgument(parsed.error);
        // A line can parse well and hold no command; it is counted but runs nothing.
        if (parsed.ok() && parsed.command) outcome = session.execute(*parsed.command, std::cout);
        if (!outcome.ok()) {
            // Flushed first, so that earlier dumps come out before the error message.
            std::cout.flush();
            std::cerr << "settings-sim: line " << number << ": " << outcome.message << std::endl;
            return exitCode(outcome);
        }
    }
    return kScenarioOk;
}

}  // namespace device::settingsapp
