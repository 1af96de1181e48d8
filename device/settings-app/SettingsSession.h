// The Settings application as scenario commands act on it: the one place
// where its commands are executed, whether a script or the window brings them.
#pragma once

#include "device/DeviceActions.h"
#include "device/settings-app/SettingsApplication.h"
#include "device/settings-app/SettingsCommand.h"

#include <filesystem>
#include <memory>
#include <ostream>
#include <string>

namespace device::settingsapp {

class SettingsSession {
public:
    // The device root and the main loop's clock are the caller's to set first.
    explicit SettingsSession(std::filesystem::path builtBundle) : builtBundle_(std::move(builtBundle)) {}

    bool isBooted() const { return app_ != nullptr; }
    const SettingsApplication* application() const { return app_.get(); }

    // Runs one command; `dump` writes its JSON line to `out`.
    Outcome execute(const Command& command, std::ostream& out);
    // The `dump` object, one line of JSON:
    //   time, marker, settings (the file's dictionary or null), exchange (the
    //   exchange file's dictionary or null), notifications (posted by this
    //   process since boot), urls (opened, in order), launched (the
    //   applications that took them over), mail (the last composer: to,
    //   subject, body, html, result; or null), share (the last sheet: text,
    //   link, result; or null), resprings, alerts, pages (the navigation
    //   stack, bottom first: class, title), modal (class or null),
    //   navigationBar (title, tint, rightItem with enabled), keyWindowTint,
    //   and of the top page (from its "debugState"): sections, rows, header,
    //   preview (the carousel page's preview, or null) and picker (the colour
    //   page's picker, or null), table (an editor's table: editing, switch,
    //   sections with header, footer and rows; or null); tutorial (the tutorial's pager and current
    //   panel, or null while none shows).
    // Nothing when a page's state cannot be read; `problem` says why.
    std::optional<std::string> dump(std::string& problem) const;

private:
    friend struct SettingsExecutor;

    // Every notification posted so far delivered, what that posted to the
    // main loop done, and the pages laid out.
    void endLine();

    std::filesystem::path builtBundle_;
    std::unique_ptr<SettingsApplication> app_;
    NotificationWaits waits_;
};

}  // namespace device::settingsapp
