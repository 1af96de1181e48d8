/*
 * Serves one home screen over a socket: each request line is parsed, executed by the session and
 * answered with exactly one line before the next is read. The loop ends on "end", at end of stream
 * or when an answer cannot be written, and the process then exits without returning to its caller.
 */
#include "device/HomeScreenProcess.h"

#include "device/DeviceSession.h"
#include "device/LineChannel.h"
#include "platform/foundation/Clock.h"
#include "platform/foundation/DeviceFiles.h"
#include "platform/foundation/RunLoop.h"

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <iostream>
#include <unistd.h>

namespace device {
namespace {

// A newline inside a message would reach the supervisor as a second answer and put later answers
// out of step.
std::string oneLine(std::string message) {
    std::replace(message.begin(), message.end(), '\n', ' ');
    return message;
}

std::string reply(const Outcome& outcome) {
    switch (outcome.kind) {
        case Outcome::Kind::Done: return "ok " + formatTime(foundation::RunLoop::main().now());
        case Outcome::Kind::BadArgument: return "bad " + oneLine(outcome.message);
        case Outcome::Kind::Failure: return "fail " + oneLine(outcome.message);
    }
    return "fail unknown outcome";
}

}  // namespace

// Without a precision, to_chars writes the shortest text that reads back as the same double, which
// fits in 32 bytes, so a clock time passed through parseTime loses nothing.
std::string formatTime(double time) {
    char buffer[32];
    auto result = std::to_chars(buffer, buffer + sizeof buffer, time);
    return std::string(buffer, result.ptr);
}

std::optional<double> parseTime(const std::string& text) {
    double time = 0;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), time);
    // The whole text must be consumed: "1.5" is accepted, "1.5s" and the empty text are not.
    if (ec != std::errc() || end != text.data() + text.size()) return std::nullopt;
    return time;
}

void serveHomeScreen(int fd, const SimulatorOptions& options, const foundation::DeviceFacts& facts, double time) {
    // Root, facts and clock come before the session, which relies on them being set.
    foundation::setDeviceRoot(options.deviceRoot);
    foundation::deviceFacts() = facts;
    foundation::RunLoop::main().setClock(std::make_shared<foundation::ManualClock>(time));
    DeviceSession session(options.dockLibraryPath);
    LineChannel channel(fd);
    constexpr std::string_view run = "run ";
    while (auto request = channel.readLine()) {
        if (*request == "end") {
            channel.writeLine("ok " + formatTime(foundation::RunLoop::main().now()));
            break;
        }
        std::string answer = "fail unknown request";
        if (request->starts_with(run)) {
            auto parsed = parseCommandLine(std::string_view(*request).substr(run.size()));
            if (!parsed.ok()) {
                answer = "bad " + parsed.error;
            } else if (parsed.command) {
                answer = reply(session.execute(*parsed.command, std::cout));
                // The request is taken only after a command that succeeded; after a failed one it
                // stays pending for a later "ok".
                if (answer.starts_with("ok ") && session.takeRespringRequest()) answer += kRespringSuffix;
            } else {
                // A line that parses but holds no command still gets its "ok", since the
                // supervisor waits for one answer per request.
                answer = reply(Outcome::done());
            }
        }
        // Flushed before the answer goes out, so that dump text is already written when the
        // supervisor reads "ok".
        std::cout.flush();
        if (!channel.writeLine(answer)) break;
    }
    // _exit flushes no buffers and runs no destructors, so both streams are emptied by hand first.
    std::cout.flush();
    std::fflush(stdout);
    // The dock library is never unloaded on the device either: the process just ends.
    _exit(0);
}

}  // namespace device
