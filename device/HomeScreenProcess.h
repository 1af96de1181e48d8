// The home-screen side of the supervisor's line protocol.
//   supervisor -> home screen: "run <command line>" | "end"
//   home screen -> supervisor: "ok <clock time>" | "bad <message>" | "fail <message>"
// `dump` output goes straight to the inherited standard output.
#pragma once

#include "device/Supervisor.h"
#include "platform/foundation/DeviceFacts.h"

#include <optional>
#include <string>

namespace device {

// Sets up the device root, the device facts and the manual clock at `time`,
// then executes commands until "end" or until the supervisor goes away, and
// ends the process.
[[noreturn]] void serveHomeScreen(int fd, const SimulatorOptions& options, const foundation::DeviceFacts& facts,
                                  double time);

std::string formatTime(double time);
std::optional<double> parseTime(const std::string& text);

}  // namespace device
