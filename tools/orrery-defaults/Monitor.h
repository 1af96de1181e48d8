// `monitor`: the change notifications as they arrive on the session bus.
#pragma once

namespace tools {

// Prints one line per change notification, followed by a line per key whose
// value changed since the file was last seen (its new value, indented), until
// the process is interrupted;
// throws a Failure when no session bus is running.
[[noreturn]] void monitorChangeNotifications();

}  // namespace tools
