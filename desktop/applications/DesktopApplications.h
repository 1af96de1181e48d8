// The applications of the desktop: the shown desktop entries of the XDG data
// directories (read through GIO), their changes while running, and launching
// one with startup notification.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace foundation {
class RunLoop;
}

namespace desktop {

struct DesktopApplication {
    std::string id;              // desktop-file ID without ".desktop"
    std::string name;            // the entry's Name
    std::string icon;            // the Icon key: a theme name or an absolute path; empty when none
    std::string startupWMClass;  // empty when the entry has none
    std::string executable;      // the program of its Exec line
    std::string path;            // the desktop file itself
};

class DesktopApplications {
public:
    // Lists the entries at once; changes are noticed on `loop`.
    explicit DesktopApplications(foundation::RunLoop& loop);
    ~DesktopApplications();
    DesktopApplications(const DesktopApplications&) = delete;
    DesktopApplications& operator=(const DesktopApplications&) = delete;

    // The shown entries (not NoDisplay, Hidden, shown in this desktop, with a
    // program to run), ordered by ID. References stay valid until the next
    // change is reported.
    const std::vector<DesktopApplication>& applications() const;
    const DesktopApplication* find(const std::string& id) const;

    // Called on the loop after the list has changed (an entry added, removed
    // or edited); applications() is already the new list.
    void onChanged(std::function<void()> handler);

    // Starts the application of `id`. False with a message in `error` when
    // there is no such entry, its program is not found or it cannot start.
    bool launch(const std::string& id, std::string& error);

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace desktop
