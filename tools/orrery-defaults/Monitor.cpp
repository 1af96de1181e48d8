/*
 * Prints each change notification together with the settings keys that differ since the previous
 * look at the file. One observer is registered per change group, and all of them share a single
 * snapshot, which each compares with a fresh read and then replaces. The main run loop is bound to
 * this thread before the notification centre is asked for, and the loop then serves the observers
 * without end.
 */
#include "tools/orrery-defaults/Monitor.h"

#include "contract/ChangeNotifications.h"
#include "contract/SettingsFile.h"
#include "platform/foundation/Notifications.h"
#include "platform/foundation/RunLoop.h"
#include "tools/orrery-defaults/Failure.h"
#include "tools/orrery-defaults/ValueText.h"

#include <iostream>
#include <memory>
#include <string>

namespace tools {

namespace {

// When no settings can be read this gives an empty dictionary, so every key seen before is then
// listed as removed.
foundation::PlistDict settingsNow() { return contract::readSettings().value_or(foundation::PlistDict{}); }

// One line per key whose value differs between the two: its new value, or
// that it is gone.
std::string changedKeys(const foundation::PlistDict& before, const foundation::PlistDict& after) {
    // The first pass finds new and changed keys, the second those that are gone. From a=1, b=2 to
    // a=1, c=3 the lines are "c: 3" and "b removed".
    std::string lines;
    for (const auto& [key, value] : after) {
        const auto old = before.find(key);
        if (old == before.end() || old->second != value) lines += "  " + key + ": " + oneLineText(value) + "\n";
    }
    for (const auto& [key, value] : before)
        if (!after.contains(key)) lines += "  " + key + " removed\n";
    return lines;
}

}  // namespace

void monitorChangeNotifications() {
    auto& loop = foundation::RunLoop::main();  // the bus is served by the main loop of this thread
    loop.bindToCurrentThread();
    auto& center = foundation::systemNotificationCenter();
    if (!foundation::systemCenterUsesBus())
        throw Failure{kFileFailure,
                      "no session bus is running (is DBUS_SESSION_BUS_ADDRESS set?): the change notifications "
                      "travel on it, so there is nothing to monitor"};
    // Sharing the snapshot keeps a change from being printed twice: when several notifications
    // follow one write, the first lists the keys and the rest print just their names. It is taken
    // before subscribing, so changes from then on count as new.
    auto lastSeen = std::make_shared<foundation::PlistDict>(settingsNow());
    for (contract::ChangeGroup group : contract::kImportNotificationOrder) {
        center.addObserver(std::string(contract::notificationName(group)), [lastSeen](const std::string& name) {
            foundation::PlistDict now = settingsNow();
            std::cout << name << "\n" << changedKeys(*lastSeen, now) << std::flush;
            *lastSeen = std::move(now);
        });
    }
    foundation::drainSystemNotifications();  // the subscriptions are in place
    // This goes to stderr, which keeps stdout to the notifications alone.
    std::cerr << "orrery-defaults: monitoring the change notifications; interrupt (Ctrl-C) to stop" << std::endl;
    for (;;) loop.runOnce(60);
}

}  // namespace tools
