/*
 * Keeps one process-wide handler and runs it only when the text equals kRespringCommand exactly;
 * any other text, or an empty handler, yields kCommandRefused.
 */
#include "platform/foundation/SystemCommand.h"

#include <utility>

namespace foundation {
namespace {

RespringHandler& registeredHandler() {
    static RespringHandler handler;
    return handler;
}

}  // namespace

void setRespringHandler(RespringHandler handler) { registeredHandler() = std::move(handler); }

int runSystemCommand(std::string_view command) {
    const auto& respring = registeredHandler();
    if (command != kRespringCommand || !respring) return kCommandRefused;
    return respring();
}

}  // namespace foundation
