// How orrery-defaults ends on an error: a message on stderr and an exit status.
#pragma once

#include <string>

namespace tools {

struct Failure {
    int exitStatus;
    std::string message;
    bool showUsage = false;  // a command line that cannot be understood
};

inline constexpr int kFileFailure = 1;
inline constexpr int kUsageFailure = 2;

inline Failure usage(const std::string& message) { return {kUsageFailure, message, true}; }

}  // namespace tools
