#include "device/DeviceActions.h"

#include "contract/SettingsFile.h"
#include "platform/foundation/DeviceFiles.h"
#include "platform/foundation/RunLoop.h"
#include "platform/ui/AlertView.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <sstream>

namespace device {

// Each target is computed from the start, so rounding errors do not add up over many frames. An
// advance of 0.04 seconds stops at 1/60, 2/60 and then 0.04; an advance of 0 still runs one layout
// pass.
void advanceDisplay(double seconds, const std::function<void()>& layoutPass) {
    auto& loop = foundation::RunLoop::main();
    double start = loop.now();
    auto frameAt = [&](double target) {
        loop.advanceTo(target);
        if (layoutPass) layoutPass();
    };
    // The small addend keeps a quotient that rounding left just under a whole number from losing
    // its last full frame.
    std::int64_t steps = std::int64_t(std::floor(seconds / kDisplayFrame + 1e-9));
    for (std::int64_t k = 1; k <= steps; ++k) frameAt(start + double(k) * kDisplayFrame);
    frameAt(start + seconds);
}

Outcome writeSetting(const std::string& key, const foundation::PlistValue& value) {
    if (!contract::updateSettings({{key, value}})) return Outcome::failure("cannot write the settings file");
    return Outcome::done();
}

Outcome deleteSetting(const std::string& key) {
    if (contract::removeSetting(key) == contract::Removal::failed) return Outcome::failure("cannot write the settings file");
    return Outcome::done();
}

// A file that is already absent counts as removed; only a removal that was tried and did not work
// is a failure.
Outcome removeDeviceFileIfPresent(const std::string& devicePath) {
    if (foundation::deviceFileExists(devicePath) && !foundation::removeDeviceFile(devicePath))
        return Outcome::failure("cannot remove " + devicePath);
    return Outcome::done();
}

// The drain has to follow the post, so that observers in this process have been served before the
// next command runs.
Outcome postSystemNotification(const std::string& name) {
    foundation::systemNotificationCenter().post(name);
    foundation::drainSystemNotifications();
    return Outcome::done();
}

// The last visible alert is the one answered, and the first button with an equal title wins. The
// titles passed over are collected for the error message, such as "Cancel", "OK".
Outcome answerAlert(const std::string& buttonTitle) {
    auto visible = ui::AlertView::visibleAlerts();
    if (visible.empty()) return Outcome::badArgument("no alert is showing");
    auto& alert = *visible.back();
    std::string titles;
    for (std::int64_t i = 0; i < alert.numberOfButtons(); ++i) {
        if (alert.buttonTitleAtIndex(i) == buttonTitle) {
            alert.dismissWithButtonIndex(i);
            return Outcome::done();
        }
        titles += (i ? ", \"" : "\"") + alert.buttonTitleAtIndex(i) + "\"";
    }
    return Outcome::badArgument("the alert \"" + alert.title() + "\" has no button \"" + buttonTitle +
                                "\" (its buttons: " + titles + ")");
}

// The observers hold a pointer to this object, so they must be gone before its counters are.
NotificationWaits::~NotificationWaits() {
    for (auto token : tokens_) foundation::systemNotificationCenter().removeObserver(token);
}

// The map entry doubles as the mark that a name has its observer; a second observer would count
// each delivery twice.
void NotificationWaits::watch(const std::string& name) {
    if (unclaimed_.contains(name)) return;
    unclaimed_[name] = 0;
    tokens_.push_back(foundation::systemNotificationCenter().addObserver(
        name, [this](const std::string& delivered) { ++unclaimed_[delivered]; }));
}

// Real time, not the device clock: the notification comes from another
// process, so only the wall clock bounds the wait.
Outcome NotificationWaits::waitFor(const std::string& name, double seconds, const std::string& what) {
    watch(name);
    // Stays valid while the loop runs, because inserting other names into a std::map does not move
    // its entries. The observer raises this same counter.
    std::int64_t& unclaimed = unclaimed_[name];
    using Clock = std::chrono::steady_clock;
    const auto deadline = Clock::now() + std::chrono::duration<double>(seconds);
    // The counter is tested before the deadline, so a delivery counted earlier satisfies even a
    // wait of 0 seconds.
    while (unclaimed == 0) {
        double left = std::chrono::duration<double>(deadline - Clock::now()).count();
        if (left <= 0) {
            std::ostringstream text;
            text << "no " << (what.empty() ? "\"" + name + "\" notification" : what) << " arrived within " << seconds
                 << " seconds";
            if (!foundation::systemCenterUsesBus())
                text << " (no session bus is reachable, so only this process's own posts arrive)";
            return Outcome::failure(text.str());
        }
        // Sleeps in slices of at most 0.05 seconds, the last one cut to the time left, so the
        // deadline is looked at regularly.
        foundation::RunLoop::main().runOnce(std::min(left, 0.05));
    }
    --unclaimed;
    return Outcome::done();
}

// Looks the name up with find, because operator[] would add an entry and watch would then take the
// name as already observed.
bool NotificationWaits::claim(const std::string& name) {
    auto it = unclaimed_.find(name);
    if (it == unclaimed_.end() || it->second == 0) return false;
    --it->second;
    return true;
}

}  // namespace device
