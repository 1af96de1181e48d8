// What a scenario command does to the device whichever application runs it:
// the settings file, the device's files, system-wide notifications and the
// alert showing. Shared by the home screen and the Settings application.
#pragma once

#include "platform/foundation/Notifications.h"
#include "platform/foundation/PropertyList.h"

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <vector>

namespace device {

inline constexpr const char* kFirstRunMarkerPath = "/var/mobile/Library/OrreryFirstRun";

struct Outcome {
    enum class Kind { Done, BadArgument, Failure };
    Kind kind = Kind::Done;
    std::string message;

    static Outcome done() { return {}; }
    static Outcome badArgument(std::string m) { return {Kind::BadArgument, std::move(m)}; }
    static Outcome failure(std::string m) { return {Kind::Failure, std::move(m)}; }
    bool ok() const { return kind == Kind::Done; }
};

// The display's step: touches move and the clock advances by it.
inline constexpr double kDisplayFrame = 1.0 / 60;
// Moves the main loop's manual clock by `seconds` in display steps, firing
// every timer and animation on the way in order; `layoutPass` runs after each
// step, as the display lays out what changed before every frame.
void advanceDisplay(double seconds, const std::function<void()>& layoutPass);

Outcome writeSetting(const std::string& key, const foundation::PlistValue& value);
// Nothing to do when the file or the key is missing.
Outcome deleteSetting(const std::string& key);
Outcome removeDeviceFileIfPresent(const std::string& devicePath);
// Posts system-wide and waits until the post has come back to this process.
Outcome postSystemNotification(const std::string& name);
// Taps the button of that title on the alert shown last.
Outcome answerAlert(const std::string& buttonTitle);

// `wait-for`: counts system-wide deliveries by name, each claimed by one wait.
class NotificationWaits {
public:
    NotificationWaits() = default;
    ~NotificationWaits();
    NotificationWaits(const NotificationWaits&) = delete;
    NotificationWaits& operator=(const NotificationWaits&) = delete;

    // Counts the deliveries of a name from now on (once per name).
    void watch(const std::string& name);
    // Serves the main loop in real time (the device clock stands still) until
    // a delivery of `name` is unclaimed, then claims it; fails after `seconds`
    // (saying what did not arrive: `what`, else the notification's name).
    Outcome waitFor(const std::string& name, double seconds, const std::string& what = "");
    // Claims a delivery of a watched name that has arrived; false when none has.
    bool claim(const std::string& name);

private:
    std::map<std::string, std::int64_t> unclaimed_;
    std::vector<foundation::NotificationCenter::Token> tokens_;
};

}  // namespace device
