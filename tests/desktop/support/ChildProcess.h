// A program the test starts and ends: its pid, and the first line it prints.
#pragma once

#include <string>
#include <vector>

#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace desktop_test {

class ChildProcess {
public:
    // Starts `argv` with `extraEnvironment` ("NAME=value") added to ours.
    explicit ChildProcess(const std::vector<std::string>& argv, const std::vector<std::string>& extraEnvironment = {}) {
        int out[2];
        if (pipe(out) != 0) return;
        std::vector<char*> args, env;
        for (const auto& a : argv) args.push_back(const_cast<char*>(a.c_str()));
        args.push_back(nullptr);
        for (char** e = environ; *e; ++e) env.push_back(*e);
        for (const auto& e : extraEnvironment) env.push_back(const_cast<char*>(e.c_str()));
        env.push_back(nullptr);
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
        posix_spawn_file_actions_addclose(&actions, out[0]);
        if (posix_spawnp(&pid_, args[0], &actions, nullptr, args.data(), env.data()) != 0) pid_ = -1;
        posix_spawn_file_actions_destroy(&actions);
        close(out[1]);
        output_ = out[0];
    }
    ~ChildProcess() {
        stop();
        if (output_ >= 0) close(output_);
    }
    ChildProcess(const ChildProcess&) = delete;
    ChildProcess& operator=(const ChildProcess&) = delete;

    pid_t pid() const { return pid_; }

    // The first line the program prints (without its newline); empty when it
    // prints none within 20 seconds.
    std::string firstLine() {
        std::string line;
        pollfd readable{output_, POLLIN, 0};
        char c;
        while (poll(&readable, 1, 20000) > 0 && read(output_, &c, 1) == 1 && c != '\n') line += c;
        return line;
    }

    void stop() {
        if (pid_ <= 0) return;
        kill(pid_, SIGTERM);
        waitpid(pid_, nullptr, 0);
        pid_ = -1;
    }

private:
    pid_t pid_ = -1;
    int output_ = -1;
};

}  // namespace desktop_test
