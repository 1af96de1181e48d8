// The device as scenario commands act on it inside the home-screen process:
// the one place where commands are executed, whatever brings them (the
// supervisor's line protocol now, an interactive window later).
#pragma once

#include "device/Command.h"
#include "device/DeviceActions.h"
#include "device/HomeScreen.h"
#include "platform/foundation/DeviceFacts.h"
#include "platform/foundation/Json.h"
#include "platform/foundation/Notifications.h"

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

namespace device {

// Applies a `device model|idiom|version` command to a set of facts; false for
// any other command. A version also sets the Core Foundation version number
// that system release came with.
bool applyDeviceFact(const Command& command, foundation::DeviceFacts& facts);

class DeviceSession {
public:
    // The device root and the main loop's clock are the caller's to set first.
    explicit DeviceSession(std::optional<std::string> dockLibraryPath, HostSetup host = {})
        : dockLibraryPath_(std::move(dockLibraryPath)), host_(std::move(host)) {}
    ~DeviceSession();
    DeviceSession(const DeviceSession&) = delete;
    DeviceSession& operator=(const DeviceSession&) = delete;

    bool isBooted() const { return homeScreen_ != nullptr; }
    const HomeScreen* homeScreen() const { return homeScreen_.get(); }

    // Whether another application of the device asked for a respring since
    // the last call (the supervisor carries it out after the command).
    bool takeRespringRequest();

    // Runs one command; `dump` writes its JSON line to `out`. Respring cannot
    // happen inside one process: the supervisor does it by starting another.
    Outcome execute(const Command& command, std::ostream& out);
    // The `dump` object:
    //   time       the main loop's clock
    //   marker     whether the first-run marker file exists
    //   hooks      the host operations replaced so far ("Class.operation"), in order
    //   alerts     every alert shown: title, message, buttons (by index), visible
    //   running    the dock library's running applications ([] without it)
    //   launched   identifiers launched through the icon controller, in order
    //   settings   the settings file's dictionary, or null
    //   dock       the dock library's dock state, or null
    //   device     model, idiom ("phone" or "pad"), systemVersion in force
    // and, while the home screen runs:
    //   stockDock  dockViewFrame [x, y, w, h] in the window, listViewInDockView,
    //              icons (identifiers laid out in the stock row), iconFrames (in
    //              the dock), pages (identifiers on each home-screen page)
    //   screen     orientation, width, height (points)
    //   host       installed, running (as the workspace heard), badges (count by
    //              identifier, for badges set), notifications (posted by the host)
    // Nothing when the dock library's state cannot be read; `problem` says why.
    std::optional<foundation::Json> dump(std::string& problem) const;

private:
    friend struct CommandExecutor;

    // Every notification posted so far delivered, what that posted to the
    // main loop done, and the screen laid out.
    void endLine();

    std::optional<std::string> dockLibraryPath_;
    HostSetup host_;
    std::unique_ptr<HomeScreen> homeScreen_;
    // `wait-for`: the six change notifications are counted from boot on, so
    // a post that arrives before its wait-for line still counts.
    NotificationWaits waits_;
    std::string respringRequest_;  // the notification name, watched from boot on
    bool respringRequested_ = false;
};

}  // namespace device
