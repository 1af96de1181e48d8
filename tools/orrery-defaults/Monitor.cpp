/*
 * Subscribes to the notification of each change group and prints the names as they arrive, running
 * the main loop for good. The thread is bound to the loop first, and the bus is checked before
 * anything is subscribed.
 */
#include "tools/orrery-defaults/Monitor.h"

#include "contract/ChangeNotifications.h"
#include "platform/foundation/Notifications.h"
#include "platform/foundation/RunLoop.h"
#include "tools/orrery-defaults/Failure.h"

#include <iostream>
#include <string>

namespace tools {

void monitorChangeNotifications() {
    auto& loop = foundation::RunLoop::main();  // the bus is served by the main loop of this thread
    loop.bindToCurrentThread();
    auto& center = foundation::systemNotificationCenter();
    if (!foundation::systemCenterUsesBus())
        throw Failure{kFileFailure,
                      "no session bus is running (is DBUS_SESSION_BUS_ADDRESS set?): the change notifications "
                      "travel on it, so there is nothing to monitor"};
    for (contract::ChangeGroup group : contract::kImportNotificationOrder) {
        center.addObserver(std::string(contract::notificationName(group)),
                           [](const std::string& name) { std::cout << name << std::endl; });
    }
    foundation::drainSystemNotifications();  // the subscriptions are in place
    // This goes to stderr so that stdout carries only notification names, each flushed by endl for
    // a reader on a pipe.
    std::cerr << "orrery-defaults: monitoring the change notifications; interrupt (Ctrl-C) to stop" << std::endl;
    for (;;) loop.runOnce(60);
}

}  // namespace tools
