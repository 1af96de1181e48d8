// The session bus both applications of the device meet on: the one the
// environment names, or a private one started for the run when none does.
#pragma once

#include <memory>
#include <string>
#include <sys/types.h>

namespace device::runner {

class SessionBus {
public:
    // The bus in DBUS_SESSION_BUS_ADDRESS, else a private dbus-daemon whose
    // address is put there for the processes started after. Nothing when no
    // bus can be had; `problem` says why.
    static std::unique_ptr<SessionBus> ensure(std::string& problem);
    ~SessionBus();
    SessionBus(const SessionBus&) = delete;
    SessionBus& operator=(const SessionBus&) = delete;

    const std::string& address() const { return address_; }
    bool isPrivate() const { return daemon_ > 0; }

private:
    SessionBus(std::string address, pid_t daemon) : address_(std::move(address)), daemon_(daemon) {}

    std::string address_;
    pid_t daemon_;  // the private daemon, or 0
};

}  // namespace device::runner
