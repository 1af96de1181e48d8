/*
 * Turns one raw scenario line into a RoutedLine for the runner. routeLine skips leading blanks,
 * picks the application by prefix and has that application's parser check the rest, while
 * checkWith carries the parser's verdict over.
 */
#include "device/runner/RoutedLine.h"

#include "device/Command.h"
#include "device/ScenarioLine.h"
#include "device/settings-app/SettingsCommand.h"

#include <utility>

namespace device::runner {
namespace {

bool isBlank(char c) { return c == ' ' || c == '\t' || c == '\r'; }

// A template because the two parsers return different types that share `error`, `ok()` and
// `command`.
template <class Parsed>
void checkWith(const Parsed& parsed, Role role, RoutedLine& routed) {
    routed.error = parsed.error;
    // A prefix with no command after it leaves the role empty, so the runner passes over the line.
    if (!parsed.ok() || !parsed.command) return;
    routed.role = role;
    routed.isDump = std::holds_alternative<command::Dump>(*parsed.command);
}

}  // namespace

RoutedLine routeLine(std::string_view line) {
    RoutedLine routed;
    // Comes first, so that later messages quote only text.
    if (auto problem = notTextProblem(line)) {
        routed.error = *problem;
        return routed;
    }
    std::size_t start = 0;
    while (start < line.size() && isBlank(line[start])) ++start;
    const std::string_view text = line.substr(start);
    if (text.empty() || text.front() == '#') return routed;
    for (auto [prefix, role] : {std::pair{std::string_view("home:"), Role::Home},
                                std::pair{std::string_view("settings:"), Role::Settings}}) {
        if (!text.starts_with(prefix)) continue;
        // Kept untrimmed: "home: dump" gives " dump".
        routed.command = std::string(text.substr(prefix.size()));
        if (role == Role::Home) {
            checkWith(device::parseCommandLine(routed.command), role, routed);
        } else {
            checkWith(settingsapp::parseCommandLine(routed.command), role, routed);
        }
        if (!routed.error.empty()) routed.error = std::string(prefix) + " " + routed.error;
        return routed;
    }
    // The first word is quoted, and may be a whole huge line.
    routed.error = shortMessage("a line starts with \"home:\" or \"settings:\" (the application it goes to), not " +
                                quoted(text.substr(0, text.find_first_of(" \t"))));
    return routed;
}

}  // namespace device::runner
