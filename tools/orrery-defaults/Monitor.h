// `monitor`: the change notifications as they arrive on the session bus.
#pragma once

namespace tools {

// Prints one line per change notification until the process is interrupted;
// throws a Failure when no session bus is running.
[[noreturn]] void monitorChangeNotifications();

}  // namespace tools
