/*
 * Drives a scenario from the parent process. Each script line is parsed here, then either answered
 * by the supervisor itself or sent as one line over a socket pair to a forked home-screen child,
 * which answers with one line. A successful answer carries the child's clock, which is kept here
 * so that the next child can start at that time. Device facts are kept the same way and handed
 * over at each fork. The run stops at the first reply that is not kScenarioOk.
 */
#include "device/Supervisor.h"

#include "device/Command.h"
#include "device/DeviceSession.h"
#include "device/HomeScreenProcess.h"
#include "device/LineChannel.h"

#include <csignal>
#include <cstring>
#include <iostream>
#include <memory>
#include <sys/prctl.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

namespace device {
namespace {

// A default Reply means success, so "return {}" below reports a command that went well with
// nothing to say.
struct Reply {
    int code = kScenarioOk;  // kScenarioOk, kScenarioBadInput or kScenarioFailed
    std::string message;
    bool respringRequested = false;  // by another application of the device, during the command
};

// Takes the raw status from waitpid, not an exit code: on Linux exit(1) arrives as 256, and
// WEXITSTATUS turns it back into 1.
std::string describeStatus(int status) {
    if (WIFSIGNALED(status)) return "it was killed by signal " + std::to_string(WTERMSIG(status)) + " (" + strsignal(WTERMSIG(status)) + ")";
    if (WIFEXITED(status)) return "it exited with status " + std::to_string(WEXITSTATUS(status));
    return "it stopped";
}

// One life of the home screen in a child process.
class HomeScreenChild {
public:
    static std::unique_ptr<HomeScreenChild> start(const SimulatorOptions& options, const foundation::DeviceFacts& facts,
                                                   double time, std::string& problem) {
        int fds[2];
        if (socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, fds) != 0) {
            problem = std::string("cannot make the socket pair: ") + std::strerror(errno);
            return nullptr;
        }
        // Output still buffered at the fork would exist in both processes and could be printed
        // twice.
        std::cout.flush();
        pid_t pid = fork();
        if (pid < 0) {
            problem = std::string("cannot start the home-screen process: ") + std::strerror(errno);
            close(fds[0]);
            close(fds[1]);
            return nullptr;
        }
        if (pid == 0) {
            // Each process closes the end it does not use. If the child kept this one, it would
            // not see end of file when the supervisor goes away.
            close(fds[0]);
            prctl(PR_SET_PDEATHSIG, SIGKILL);  // never outlive the supervisor
            // This call must not return: the lines after it are the parent's.
            serveHomeScreen(fds[1], options, facts, time);
        }
        // With the child's end closed here, the child's death shows up as end of file in readLine
        // instead of a wait without end.
        close(fds[1]);
        return std::unique_ptr<HomeScreenChild>(new HomeScreenChild(pid, fds[0]));
    }

    ~HomeScreenChild() {
        close(fd_);
        // end() and died() set pid_ to -1 once they have reaped the child, so a process number
        // that may since have been reused is not killed here.
        if (pid_ > 0) {
            kill(pid_, SIGKILL);
            waitpid(pid_, nullptr, 0);
        }
    }

    bool isBooted() const { return booted_; }

    // Sends one command and waits for its answer. "ok " is followed by the clock and perhaps
    // kRespringSuffix; "bad " and "fail " are followed by a message, so "bad no key" gives
    // kScenarioBadInput with "no key". `time` changes only on an "ok" whose clock can be parsed.
    Reply run(const std::string& line, double& time) {
        if (!channel_.writeLine("run " + line)) return died();
        auto answer = channel_.readLine();
        if (!answer) return died();
        if (answer->starts_with("ok ")) {
            std::string_view rest = std::string_view(*answer).substr(3);
            Reply reply;
            reply.respringRequested = rest.ends_with(kRespringSuffix);
            // The suffix has to go before parseTime, which is to see the clock reading alone.
            if (reply.respringRequested) rest.remove_suffix(kRespringSuffix.size());
            if (auto t = parseTime(std::string(rest))) time = *t;
            return reply;
        }
        if (answer->starts_with("bad ")) return {kScenarioBadInput, answer->substr(4)};
        if (answer->starts_with("fail ")) return {kScenarioFailed, answer->substr(5)};
        return {kScenarioFailed, "the home-screen process answered \"" + *answer + "\""};
    }

    Reply boot(double& time) {
        Reply reply = run("boot", time);
        booted_ = reply.code == kScenarioOk;
        return reply;
    }

    // Ends the process after its current command; its clock reading is the
    // time the next life starts at.
    Reply end(double& time) {
        if (!channel_.writeLine("end")) return died();
        auto answer = channel_.readLine();
        if (!answer || !answer->starts_with("ok ")) return died();
        if (auto t = parseTime(answer->substr(3))) time = *t;
        int status = 0;
        // Waits until the process is really gone, so that two lives of the home screen never
        // overlap on the device's files.
        waitpid(pid_, &status, 0);
        pid_ = -1;
        return {};
    }

private:
    HomeScreenChild(pid_t pid, int fd) : pid_(pid), fd_(fd), channel_(fd) {}

    // Reaps the child to learn how it ended. This blocks until the process has exited, and a
    // second call can say only that it had already ended.
    Reply died() {
        std::string how = "it had already ended";
        if (pid_ > 0) {
            int status = 0;
            waitpid(pid_, &status, 0);
            pid_ = -1;
            how = describeStatus(status);
        }
        return {kScenarioFailed, "the home-screen process ended unexpectedly: " + how};
    }

    pid_t pid_;
    int fd_;
    LineChannel channel_;
    bool booted_ = false;
};

// child_ is null, idle (started but not booted) or booted. Commands that need no home screen may
// run in an idle child, which a later boot then reuses.
class Supervisor {
public:
    explicit Supervisor(const SimulatorOptions& options) : options_(options), time_(options.startTime) {}

    Reply handle(const Command& command, const std::string& line) {
        if (std::holds_alternative<command::Boot>(command)) return boot();
        if (std::holds_alternative<command::Respring>(command)) return respring();
        // A home screen that is already booted is not told of the change: it keeps its facts until
        // a respring starts the next process.
        if (applyDeviceFact(command, facts_)) {
            // An idle process was started with the old facts; the next one gets the new ones.
            if (child_ && !child_->isBooted()) return endChild();
            return {};
        }
        if (needsHomeScreen(command) && !(child_ && child_->isBooted()))
            return {kScenarioBadInput, std::string(commandName(command)) + " needs a running home screen: boot first"};
        const bool awaitsRespring = std::holds_alternative<command::WaitForRespring>(command);
        // Say a `post` made another application ask for a respring: the count went to 1 and the
        // new home screen was booted. The next wait-for-respring takes the count back to 0 and
        // succeeds without asking the child.
        if (awaitsRespring && respringsUnawaited_ > 0) {
            --respringsUnawaited_;
            return {};
        }
        if (Reply started = ensureChild(); started.code != kScenarioOk) return started;
        Reply reply = child_->run(line, time_);
        if (!reply.respringRequested) return reply;
        // A wait-for-respring that sees the request itself has been answered by it, so it leaves
        // nothing for a later wait.
        if (!awaitsRespring) ++respringsUnawaited_;
        std::cerr << "springboard-sim: another application of the device asked for a respring: starting a new home screen"
                  << std::endl;
        return respring();
    }

    Reply finish() { return child_ ? endChild() : Reply{}; }

private:
    Reply ensureChild() {
        if (child_) return {};
        std::string problem;
        child_ = HomeScreenChild::start(options_, facts_, time_, problem);
        return child_ ? Reply{} : Reply{kScenarioFailed, problem};
    }

    // The child is dropped even when it ended badly, so the next ensureChild starts a fresh
    // process.
    Reply endChild() {
        Reply reply = child_->end(time_);
        child_.reset();
        return reply;
    }

    Reply boot() {
        if (child_ && child_->isBooted()) return {kScenarioBadInput, "the home screen is already running; use respring"};
        if (Reply started = ensureChild(); started.code != kScenarioOk) return started;
        return child_->boot(time_);
    }

    Reply respring() {
        if (!child_ || !child_->isBooted()) return {kScenarioBadInput, "respring needs a running home screen: boot first"};
        // The old life must end first, as its last clock reading goes into time_: one that ends at
        // 1012.5 is followed by one that starts at 1012.5.
        if (Reply ended = endChild(); ended.code != kScenarioOk) return ended;
        return boot();
    }

    // Held by reference, so the options must outlive the supervisor.
    const SimulatorOptions& options_;
    foundation::DeviceFacts facts_;
    double time_;
    std::unique_ptr<HomeScreenChild> child_;
    // Resprings asked by another application and carried out after some other
    // command: the request was heard by a home screen that is gone, so the
    // next wait-for-respring is answered here rather than by the new one.
    int respringsUnawaited_ = 0;
};

}  // namespace

int runScenario(std::istream& script, const SimulatorOptions& options) {
    // Writing to a child that has died would otherwise kill the supervisor with SIGPIPE. Ignored,
    // the write fails and can be reported through died().
    std::signal(SIGPIPE, SIG_IGN);
    Supervisor supervisor(options);
    std::string line;
    for (int number = 1; std::getline(script, line); ++number) {
        auto parsed = parseCommandLine(line);
        Reply reply;
        if (!parsed.ok()) {
            reply = {kScenarioBadInput, parsed.error};
        } else if (parsed.command) {
            // A blank or comment line has no command and leaves the reply at success, yet it still
            // counts in the line number.
            reply = supervisor.handle(*parsed.command, line);
        }
        if (reply.code != kScenarioOk) {
            std::cerr << "springboard-sim: line " << number << ": " << reply.message << std::endl;
            // The result of this is dropped so that the first error decides the exit code.
            supervisor.finish();
            return reply.code;
        }
    }
    Reply ended = supervisor.finish();
    if (ended.code != kScenarioOk) {
        std::cerr << "springboard-sim: at the end of the script: " << ended.message << std::endl;
        return ended.code;
    }
    return kScenarioOk;
}

}  // namespace device
