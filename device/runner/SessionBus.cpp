/*
 * Finds or provides the D-Bus session bus for a run. An address already in the environment is used
 * as it is; otherwise a private dbus-daemon is forked, its address read from a pipe and exported
 * for processes started later. The destructor stops only a daemon started here.
 */
#include "device/runner/SessionBus.h"

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <sys/mman.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

namespace device::runner {
namespace {

// The daemon's first line on the pipe: its address.
std::string readAddress(int fd) {
    std::string text;
    char c;
    while (true) {
        ssize_t n = ::read(fd, &c, 1);
        // A signal may interrupt the read before any byte arrives; that is not the end of the
        // address.
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0 || c == '\n') break;
        text += c;
    }
    return text;
}

// What the daemon wrote to the file behind `fd`, on one line.
std::string readMessages(int fd) {
    std::string text;
    // The daemon wrote through a shared file offset, so reading must start again from the
    // beginning.
    if (fd < 0 || lseek(fd, 0, SEEK_SET) != 0) return text;
    char chunk[4096];
    ssize_t n;
    while ((n = ::read(fd, chunk, sizeof chunk)) > 0 && text.size() < 65536) text.append(chunk, std::size_t(n));
    while (!text.empty() && (text.back() == '\n' || text.back() == ' ')) text.pop_back();
    for (char& c : text)
        if (c == '\n') c = ' ';
    return text;
}

}  // namespace

std::unique_ptr<SessionBus> SessionBus::ensure(std::string& problem) {
    // An empty variable counts as unset. The 0 marks a bus that the destructor must leave alone.
    if (const char* address = std::getenv("DBUS_SESSION_BUS_ADDRESS"); address && *address)
        return std::unique_ptr<SessionBus>(new SessionBus(address, 0));
    int fds[2];
    // The flag closes both ends when the daemon is executed; its standard output, made by dup2,
    // stays open.
    if (pipe2(fds, O_CLOEXEC) != 0) {
        problem = std::string("cannot make a pipe for the private bus: ") + std::strerror(errno);
        return nullptr;
    }
    // Its messages (a file-descriptor limit it may not raise, ...) are kept
    // aside and shown only when it does not start.
    const int messages = memfd_create("dbus-daemon-messages", MFD_CLOEXEC);
    pid_t pid = fork();
    if (pid < 0) {
        problem = std::string("cannot start dbus-daemon: ") + std::strerror(errno);
        close(fds[0]);
        close(fds[1]);
        if (messages >= 0) close(messages);
        return nullptr;
    }
    if (pid == 0) {
        prctl(PR_SET_PDEATHSIG, SIGTERM);  // the private bus lives as long as the run
        dup2(fds[1], STDOUT_FILENO);
        if (messages >= 0) dup2(messages, STDERR_FILENO);
        execlp("dbus-daemon", "dbus-daemon", "--session", "--nofork", "--print-address=1", nullptr);
        std::fprintf(stderr, "cannot run dbus-daemon: %s\n", std::strerror(errno));
        // Leaves without running the exit handlers or flushing the buffers copied from the parent.
        _exit(127);
    }
    // While the parent held this end, a daemon that died would never show as end of file, and
    // readAddress would wait forever.
    close(fds[1]);
    std::string address = readAddress(fds[0]);
    close(fds[0]);
    if (address.empty()) {
        kill(pid, SIGTERM);
        waitpid(pid, nullptr, 0);
        problem = "no session bus is running and dbus-daemon did not start one (scripts/setup.sh installs it)";
        if (std::string said = readMessages(messages); !said.empty()) problem += "; it said: " + said;
        if (messages >= 0) close(messages);
        return nullptr;
    }
    if (messages >= 0) close(messages);
    setenv("DBUS_SESSION_BUS_ADDRESS", address.c_str(), 1);
    return std::unique_ptr<SessionBus>(new SessionBus(address, pid));
}

SessionBus::~SessionBus() {
    // Also keeps kill from getting 0, which would signal the whole process group.
    if (daemon_ <= 0) return;
    kill(daemon_, SIGTERM);
    // Collects the ended daemon so that no zombie remains.
    waitpid(daemon_, nullptr, 0);
    unsetenv("DBUS_SESSION_BUS_ADDRESS");
}

}  // namespace device::runner
