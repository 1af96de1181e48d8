/*
 * Spawns programs with their stdout and stderr redirected to files in a scratch directory, then
 * reads those files back as text. One way waits for the process and returns its exit status with
 * both outputs; the other returns the process id at once, and the caller can poll an output file
 * for an expected text. The file names are fixed, so a later run of the same kind in the same
 * directory overwrites the earlier files.
 */
#include "ProgramRun.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>
#include <iterator>

extern char** environ;

namespace toolstest {

// A file that cannot be opened reads as an empty string, which lets waitForText poll a file that
// does not exist yet.
std::string slurp(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

Outcome runProgram(const std::string& program, const std::vector<std::string>& args,
                   const std::filesystem::path& scratch, const std::vector<std::string>& extraEnvironment) {
    const auto outPath = scratch / "stdout", errPath = scratch / "stderr";
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // With files instead of pipes, a program that prints a lot cannot block on a full pipe while
    // the parent sits in waitpid. O_TRUNC removes what an earlier run left.
    posix_spawn_file_actions_addopen(&actions, 1, outPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawn_file_actions_addopen(&actions, 2, errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);

    std::vector<std::string> argvStorage{program};
    argvStorage.insert(argvStorage.end(), args.begin(), args.end());
    std::vector<char*> argv;
    // The pointers are taken only once argvStorage is complete, since growing it could move the
    // strings they point into.
    for (auto& a : argvStorage) argv.push_back(a.data());
    argv.push_back(nullptr);

    std::vector<std::string> envStorage(extraEnvironment);
    // The inherited entries follow the extra ones, so a lookup that stops at the first match finds
    // the extra value.
    for (char** e = environ; *e; ++e) envStorage.emplace_back(*e);
    std::vector<char*> envp;
    for (auto& e : envStorage) envp.push_back(e.data());
    envp.push_back(nullptr);

    Outcome outcome;
    pid_t pid = 0;
    const int spawned = posix_spawnp(&pid, program.c_str(), &actions, nullptr, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    // The outcome still holds its initial exit status of -1, the same value that a program ended
    // by a signal gets below.
    if (spawned != 0) return outcome;
    int status = 0;
    waitpid(pid, &status, 0);
    outcome.exitStatus = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    outcome.out = slurp(outPath);
    outcome.err = slurp(errPath);
    return outcome;
}

// Returns -1 when the spawn fails. Nothing here waits for the process, so ending and reaping it
// falls to the caller.
pid_t startProgram(const std::string& program, const std::vector<std::string>& args,
                   const std::filesystem::path& scratch) {
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, (scratch / "started.out").c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                     0644);
    posix_spawn_file_actions_addopen(&actions, 2, (scratch / "started.err").c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                     0644);
    std::vector<std::string> argvStorage{program};
    argvStorage.insert(argvStorage.end(), args.begin(), args.end());
    std::vector<char*> argv;
    for (auto& a : argvStorage) argv.push_back(a.data());
    argv.push_back(nullptr);
    pid_t pid = 0;
    const int spawned = posix_spawnp(&pid, program.c_str(), &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    return spawned == 0 ? pid : -1;
}

bool waitForText(const std::filesystem::path& path, const std::string& text) {
    // 200 turns of 25 ms bound the wait at about five seconds, plus the time spent reading.
    for (int turn = 0; turn < 200; ++turn) {
        if (slurp(path).find(text) != std::string::npos) return true;
        usleep(25000);
    }
    return false;
}

}  // namespace toolstest
