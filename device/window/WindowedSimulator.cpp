/*
 * Runs the lives of the home screen one after another: the parent forks a child, waits for it, and
 * turns its exit status into either another turn of the loop or the return value. The parent
 * itself does not serve the home screen, so whatever a child loaded is gone when that child ends.
 */
#include "device/window/WindowedSimulator.h"

#include "device/window/InteractiveHomeScreen.h"

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <iostream>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

namespace device {
namespace {

std::string describeStatus(int status) {
    if (WIFSIGNALED(status))
        return "it was killed by signal " + std::to_string(WTERMSIG(status)) + " (" + strsignal(WTERMSIG(status)) + ")";
    return "it exited with status " + std::to_string(WEXITSTATUS(status));
}

}  // namespace

int runInWindow(const SimulatorOptions& options, const WindowOptions& window) {
    // Writing to a pipe whose reader has gone then fails with EPIPE instead of killing the
    // process; forked children inherit this.
    std::signal(SIGPIPE, SIG_IGN);
    for (;;) {
        // Text still buffered at the fork would be copied into the child and could be printed
        // twice.
        std::cout.flush();
        std::fflush(stdout);
        pid_t pid = fork();
        if (pid < 0) {
            std::cerr << "springboard-sim: cannot start the home-screen process: " << std::strerror(errno) << std::endl;
            return kScenarioFailed;
        }
        if (pid == 0) {
            prctl(PR_SET_PDEATHSIG, SIGKILL);  // never outlive the supervisor
            int code = serveInteractiveHomeScreen(options, window);
            // _exit does not flush stdio, so buffered text would be lost without this.
            std::fflush(stdout);
            // The dock library is never unloaded on the device either: the process just ends.
            _exit(code);
        }
        int status = 0;
        while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
        }
        // WEXITSTATUS has a meaning only after a normal exit, so WIFEXITED is tested first.
        if (WIFEXITED(status) && WEXITSTATUS(status) == kRespringRequested) {
            std::cout << "springboard-sim: respring: starting a new home screen" << std::endl;
            continue;
        }
        if (WIFEXITED(status)) return WEXITSTATUS(status);
        std::cerr << "springboard-sim: the home-screen process ended unexpectedly: " << describeStatus(status)
                  << std::endl;
        return kScenarioFailed;
    }
}

}  // namespace device
