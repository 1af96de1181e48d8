// Runs a built program as a process and collects what it printed.
#pragma once

#include <sys/types.h>

#include <filesystem>
#include <string>
#include <vector>

namespace toolstest {

struct Outcome {
    int exitStatus = -1;
    std::string out;
    std::string err;
};

std::string slurp(const std::filesystem::path& path);

// Runs a program with the given arguments and extra environment entries,
// collecting its output through files in `scratch`.
Outcome runProgram(const std::string& program, const std::vector<std::string>& args,
                   const std::filesystem::path& scratch, const std::vector<std::string>& extraEnvironment = {});

// Starts a program without waiting for it; its output goes to files in `scratch`.
pid_t startProgram(const std::string& program, const std::vector<std::string>& args,
                   const std::filesystem::path& scratch);

// Bounded wait for a file to contain `text`; it normally does at once.
bool waitForText(const std::filesystem::path& path, const std::string& text);

}  // namespace toolstest
