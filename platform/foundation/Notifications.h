// Notification centres. The process-local centre delivers synchronously inside
// post(). The system-wide centre reaches every process of the user: its real
// backend is the D-Bus session bus (a signal carrying the name), served by the
// main run loop, with callbacks on the main thread. An in-process backend
// serves unit tests, and takes over (with one line on stderr) when no session
// bus can be reached.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

namespace foundation {

class NotificationCenter {
public:
    using Callback = std::function<void(const std::string& deliveredName)>;
    using Token = std::uint64_t;

    virtual ~NotificationCenter() = default;
    // Every subscriber of a name receives each post of that name; the callback
    // gets the delivered name.
    virtual Token addObserver(const std::string& name, Callback callback) = 0;
    virtual void removeObserver(Token token) = 0;
    virtual void post(const std::string& name) = 0;
};

NotificationCenter& localNotificationCenter();

// The system-wide centre. First use connects to the session bus. With the
// bus, a post made off the main thread is handed to the main loop first.
NotificationCenter& systemNotificationCenter();
// Tests: use a fresh in-process backend instead of the bus (delivers
// synchronously inside post()). Call before the first use, or to reset. A
// program that has said itself that no bus runs uses it too, so that the
// system-wide centre says nothing more.
void useInProcessSystemCenter();
// Why no session bus can be reached now, or nothing when one can. Opens a
// connection of its own and closes it again; the system-wide centre is left
// as it is, so a process may ask before it forks.
std::optional<std::string> sessionBusUnreachable();
// True while the system-wide centre talks to a session bus.
bool systemCenterUsesBus();
// Told of every name this process posts system-wide, as it posts (a hosting
// process lists them); an empty observer tells nobody.
void setSystemPostObserver(std::function<void(const std::string& name)> observer);
// Bus backend: returns once every notification this process posted so far
// has come back to it and been delivered (a ping to itself; the bus keeps one
// sender's messages in order). Pumps the main run loop meanwhile. In-process:
// returns at once.
void drainSystemNotifications();
// Returns once every notification this process has posted so far, and every
// one its observers post in turn, has been delivered to this process's
// observers, with the work they hand to the main loop done; what other
// processes posted and has arrived is delivered on the way. Pumps the main
// loop without waiting (a manual clock stands still): a scenario line ends
// here, so what follows it sees every reaction.
void deliverPendingNotifications();

// Host-side names posted by the platform itself.
inline constexpr const char* kApplicationDidFinishLaunchingNotification =
    "UIApplicationDidFinishLaunchingNotification";
inline constexpr const char* kApplicationDidReceiveMemoryWarningNotification =
    "UIApplicationDidReceiveMemoryWarningNotification";
inline constexpr const char* kWindowDidRotateNotification = "UIWindowDidRotateNotification";

}  // namespace foundation
