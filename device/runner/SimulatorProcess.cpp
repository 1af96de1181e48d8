/*
 * Runs a simulator as a child process joined by three pipes: scenario lines go to its standard
 * input, its standard output is read back a line at a time, and a thread relays its standard
 * error. Each line sent is recorded with the runner's line number, and the relay thread uses that
 * record, under a mutex, to renumber the child's messages. finish closes the input, drains the
 * output, collects the exit status and joins the thread, in that order; the destructor kills a
 * child that is still running and then does the same.
 */
#include "device/runner/SimulatorProcess.h"

#include <cerrno>
#include <charconv>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

namespace device::runner {
namespace {

std::mutex& reportMutex() {
    static std::mutex mutex;
    return mutex;
}

// A pipe may accept only part of the data, so this continues from what was sent. A reader that is
// gone shows up as false only because runDeviceScenario ignores SIGPIPE; otherwise the signal
// would end the runner.
bool writeAll(int fd, const std::string& data) {
    std::size_t sent = 0;
    while (sent < data.size()) {
        ssize_t n = ::write(fd, data.data() + sent, data.size() - sent);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        sent += std::size_t(n);
    }
    return true;
}

std::string describeStatus(int status) {
    if (WIFSIGNALED(status)) return "it was killed by signal " + std::to_string(WTERMSIG(status)) + " (" + strsignal(WTERMSIG(status)) + ")";
    if (WIFEXITED(status)) return "it exited with status " + std::to_string(WEXITSTATUS(status));
    return "it stopped";
}

}  // namespace

void reportLine(const std::string& line) {
    std::lock_guard lock(reportMutex());
    std::fputs((line + "\n").c_str(), stderr);
    std::fflush(stderr);
}

std::unique_ptr<SimulatorProcess> SimulatorProcess::start(std::string role, const std::string& program,
                                                          const std::vector<std::string>& arguments,
                                                          std::string& problem) {
    int in[2], out[2], err[2];
    if (pipe2(in, O_CLOEXEC) != 0 || pipe2(out, O_CLOEXEC) != 0 || pipe2(err, O_CLOEXEC) != 0) {
        problem = std::string("cannot make pipes: ") + std::strerror(errno);
        return nullptr;
    }
    std::vector<char*> argv{const_cast<char*>(program.c_str())};
    for (const auto& argument : arguments) argv.push_back(const_cast<char*>(argument.c_str()));
    argv.push_back(nullptr);
    // Empties the stdio buffers first, so the child does not begin with a copy of unwritten
    // output.
    std::fflush(nullptr);
    pid_t pid = fork();
    if (pid < 0) {
        problem = "cannot start " + program + ": " + std::strerror(errno);
        return nullptr;
    }
    if (pid == 0) {
        // Linux sends this signal when the thread that forked ends, so start belongs on a thread
        // that lives as long as the simulator is needed.
        prctl(PR_SET_PDEATHSIG, SIGKILL);  // never outlive the runner
        // The copies made by dup2 stay open across execv, while the original pipe ends close
        // there. A child that kept the write end of its own input would never see it end.
        dup2(in[0], STDIN_FILENO);
        dup2(out[1], STDOUT_FILENO);
        dup2(err[1], STDERR_FILENO);
        execv(program.c_str(), argv.data());
        std::fprintf(stderr, "cannot run %s: %s\n", program.c_str(), std::strerror(errno));
        _exit(127);
    }
    close(in[0]);
    close(out[1]);
    close(err[1]);
    std::string name = std::filesystem::path(program).filename().string();
    return std::unique_ptr<SimulatorProcess>(new SimulatorProcess(std::move(role), name, pid, in[1], out[0], err[0]));
}

SimulatorProcess::SimulatorProcess(std::string role, std::string programName, pid_t pid, int in, int out, int err)
    : role_(std::move(role)), programName_(std::move(programName)), pid_(pid), in_(in), out_(out) {
    // Started in the body, when the mutex and the line record it uses already exist. The thread
    // owns err and closes it.
    relay_ = std::thread([this, err] { relayMessages(err); });
}

SimulatorProcess::~SimulatorProcess() {
    if (pid_ > 0) kill(pid_, SIGKILL);
    std::string how;
    finish(how);
}

bool SimulatorProcess::send(const std::string& line, int runnerLine) {
    if (in_ < 0) return false;
    {
        // Recorded before the write, since the child may complain about the line at once. The lock
        // is released before the write, which can block, so the relay thread can go on emptying
        // standard error meanwhile.
        std::lock_guard lock(linesMutex_);
        runnerLines_.push_back(runnerLine);
    }
    return writeAll(in_, line + "\n");
}

std::optional<std::string> SimulatorProcess::readLine() {
    while (true) {
        auto newline = buffer_.find('\n');
        if (newline != std::string::npos) {
            std::string line = buffer_.substr(0, newline);
            buffer_.erase(0, newline + 1);
            return line;
        }
        if (out_ < 0) return std::nullopt;
        char chunk[65536];
        ssize_t n = ::read(out_, chunk, sizeof chunk);
        if (n < 0 && errno == EINTR) continue;
        // An unfinished last line, without its newline, is not returned.
        if (n <= 0) return std::nullopt;
        buffer_.append(chunk, std::size_t(n));
    }
}

int SimulatorProcess::finish(std::string& how) {
    if (in_ >= 0) close(in_);
    in_ = -1;
    // Must come before waitpid: a child blocked on a full output pipe would never exit.
    while (readLine()) {
    }  // what it still writes has no line left to belong to
    if (out_ >= 0) close(out_);
    out_ = -1;
    if (pid_ > 0) {
        int status = 0;
        waitpid(pid_, &status, 0);
        // Marks the child as collected, so the destructor cannot signal a process that has since
        // been given the same id.
        pid_ = 0;
        how_ = describeStatus(status);
        status_ = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
    // The thread ends when standard error closes, so the child's messages are out before the
    // caller reports its own.
    if (relay_.joinable()) relay_.join();
    how = how_;
    return status_;
}

// "springboard-sim: line 7: ..." counts the lines the runner sent it; the
// user wrote the runner's script, so its line number is the one to show.
std::string SimulatorProcess::withRunnerLine(const std::string& message) {
    const std::string prefix = programName_ + ": line ";
    if (!message.starts_with(prefix)) return message;
    const char* first = message.data() + prefix.size();
    const char* last = message.data() + message.size();
    int sent = 0;
    auto [end, ec] = std::from_chars(first, last, sent);
    if (ec != std::errc() || std::string_view(end, last - end).substr(0, 2) != ": ") return message;
    std::lock_guard lock(linesMutex_);
    if (sent < 1 || std::size_t(sent) > runnerLines_.size()) return message;
    return "orrery-device: line " + std::to_string(runnerLines_[sent - 1]) + ": " + role_ + ": " +
           std::string(end + 2, last);
}

void SimulatorProcess::relayMessages(int fd) {
    std::string pending;
    char chunk[4096];
    while (true) {
        ssize_t n = ::read(fd, chunk, sizeof chunk);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;
        pending.append(chunk, std::size_t(n));
        for (auto newline = pending.find('\n'); newline != std::string::npos; newline = pending.find('\n')) {
            reportLine(withRunnerLine(pending.substr(0, newline)));
            pending.erase(0, newline + 1);
        }
    }
    if (!pending.empty()) reportLine(withRunnerLine(pending));
    close(fd);
}

}  // namespace device::runner
