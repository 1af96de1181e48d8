// The platform's command call. The device knows exactly one command, the
// respring that restarts the user interface; any other text is refused
// before anything runs, so no text ever reaches a shell.
#pragma once

#include <functional>
#include <string_view>

namespace foundation {

inline constexpr std::string_view kRespringCommand = "killall backboardd";
// What runSystemCommand returns for a text the device does not know, or
// when no device has registered its respring (a shell's "not found").
inline constexpr int kCommandRefused = 127;

// The device's respring: returns 0 when the user interface restarts.
using RespringHandler = std::function<int()>;
void setRespringHandler(RespringHandler handler);

// Runs `command` when it is exactly the respring command; returns its status.
int runSystemCommand(std::string_view command);

}  // namespace foundation
