// The launcher's side of X startup notification: announces a launch so the
// window manager can show feedback and give the new window focus, and hands
// back the ID the application finds in DESKTOP_STARTUP_ID.
#pragma once

#include "platform/foundation/RunLoop.h"

#include <memory>
#include <string>

namespace desktop {

class StartupNotification {
public:
    explicit StartupNotification(foundation::RunLoop& loop);
    ~StartupNotification();
    StartupNotification(const StartupNotification&) = delete;
    StartupNotification& operator=(const StartupNotification&) = delete;

    // Announces the launch of `binary` as `name`; empty when no X display
    // ($DISPLAY) can be opened. The sequence ends when the application
    // says so, when end() is called, or after a while.
    std::string begin(const std::string& name, const std::string& binary, const std::string& icon);
    // Ends the sequence of `id` (the launch failed).
    void end(const std::string& id);

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace desktop
