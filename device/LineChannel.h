// One end of the socket pair between the supervisor and the home-screen
// process: text lines in, text lines out.
#pragma once

#include <optional>
#include <string>

namespace device {

class LineChannel {
public:
    explicit LineChannel(int fd) : fd_(fd) {}
    // The next line without its newline; nothing at end of stream or on error.
    std::optional<std::string> readLine();
    // Writes the line and a newline; false when the other end is gone.
    bool writeLine(const std::string& line);

private:
    int fd_;
    std::string buffer_;
};

}  // namespace device
