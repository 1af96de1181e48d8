/*
 * Turns a stream socket into whole lines: reads collect in a buffer until a newline appears, and
 * writes repeat until every byte is sent.
 */
#include "device/LineChannel.h"

#include <cerrno>
#include <sys/socket.h>
#include <unistd.h>

namespace device {

std::optional<std::string> LineChannel::readLine() {
    while (true) {
        auto newline = buffer_.find('\n');
        if (newline != std::string::npos) {
            std::string line = buffer_.substr(0, newline);
            // Bytes after the newline stay buffered, because one read may bring several lines.
            buffer_.erase(0, newline + 1);
            return line;
        }
        char chunk[4096];
        ssize_t n = ::read(fd_, chunk, sizeof chunk);
        if (n < 0 && errno == EINTR) continue;
        // Text left without a final newline is not returned as a line.
        if (n <= 0) return std::nullopt;
        buffer_.append(chunk, std::size_t(n));
    }
}

bool LineChannel::writeLine(const std::string& line) {
    std::string data = line + "\n";
    std::size_t sent = 0;
    while (sent < data.size()) {
        // MSG_NOSIGNAL makes a closed peer show up as an error here instead of a SIGPIPE that
        // would end the process.
        ssize_t n = ::send(fd_, data.data() + sent, data.size() - sent, MSG_NOSIGNAL);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        sent += std::size_t(n);
    }
    return true;
}

}  // namespace device
