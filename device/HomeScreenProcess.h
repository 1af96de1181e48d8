// The home-screen side of the supervisor's line protocol.
//   supervisor -> home screen: "run <command line>" | "end"
//   home screen -> supervisor: "ok <clock time>[ respring]" | "bad <message>" | "fail <message>"
// " respring": another application of the device asked for a respring while
// the command ran; the supervisor carries it out next.
// `dump` output goes straight to the inherited standard output.
#pragma once

#include "device/Supervisor.h"
#include "platform/foundation/DeviceFacts.h"

#include <optional>
#include <string>
#include <string_view>

namespace device {

// Sets up the device root, the device facts and the manual clock at `time`,
// then executes commands until "end" or until the supervisor goes away, and
// ends the process.
[[noreturn]] void serveHomeScreen(int fd, const SimulatorOptions& options, const foundation::DeviceFacts& facts,
                                  double time);

inline constexpr std::string_view kRespringSuffix = " respring";

std::string formatTime(double time);
std::optional<double> parseTime(const std::string& text);

}  // namespace device
