// One simulator of the device in a child process, running a scenario from
// its standard input: lines go in one at a time, its standard output (the
// dumps) is read line by line, and its messages are passed on with the
// runner's line numbers in place of its own.
#pragma once

#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <sys/types.h>
#include <thread>
#include <vector>

namespace device::runner {

// Writes one line to standard error; safe from any thread.
void reportLine(const std::string& line);

class SimulatorProcess {
public:
    // `role` is the scenario prefix ("home"); the program runs with `arguments`.
    static std::unique_ptr<SimulatorProcess> start(std::string role, const std::string& program,
                                                   const std::vector<std::string>& arguments, std::string& problem);
    ~SimulatorProcess();
    SimulatorProcess(const SimulatorProcess&) = delete;
    SimulatorProcess& operator=(const SimulatorProcess&) = delete;

    const std::string& role() const { return role_; }
    const std::string& programName() const { return programName_; }

    // Sends one scenario line on behalf of the runner's line `runnerLine`;
    // false when the process no longer reads.
    bool send(const std::string& line, int runnerLine);
    // The next line of its standard output; nothing once it has ended.
    std::optional<std::string> readLine();
    // Closes its standard input and waits for it to end: its exit status, or
    // -1 when it did not exit by itself (`how` says what happened). Once it
    // has ended, the same answer again.
    int finish(std::string& how);

private:
    SimulatorProcess(std::string role, std::string programName, pid_t pid, int in, int out, int err);
    void relayMessages(int fd);
    std::string withRunnerLine(const std::string& message);

    std::string role_, programName_;
    pid_t pid_;
    int in_, out_;
    int status_ = -1;
    std::string how_;
    std::string buffer_;
    std::mutex linesMutex_;
    std::vector<int> runnerLines_;  // the runner's line for each line sent, in order
    std::thread relay_;
};

}  // namespace device::runner
