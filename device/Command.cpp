/*
 * Turns one scenario line into a Command, and tells a command's script word and whether it needs
 * the home screen. The line goes to parseScenarioLine with a table that maps a leading word to a
 * small parser, which checks the argument count and ranges and builds one alternative of the
 * variant. A parser refuses bad arguments by throwing BadLine with the usage or the reason. Adding
 * a command also means adding its name at the matching place in commandName and, if its execution
 * touches the home screen, listing it in needsHomeScreen.
 */
#include "device/Command.h"

#include "device/SharedCommandParsers.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <functional>
#include <iterator>
#include <map>
#include <vector>

namespace device {
namespace {

// Accepts digit groups joined by single dots. A dot is allowed only after a digit and leaves
// expectDigit set, so "9.3" and "9" pass, while ".3" and "9..3" stop at a misplaced dot and "9."
// fails the final test.
bool isVersionText(std::string_view v) {
    bool expectDigit = true;
    for (char c : v) {
        if (c >= '0' && c <= '9') {
            expectDigit = false;
        } else if (c == '.' && !expectDigit) {
            expectDigit = true;
        } else {
            return false;
        }
    }
    return !v.empty() && !expectDigit;
}

// The count is checked first because word(1) and restFrom(1) need a second argument. The model
// takes the whole rest of the line, so it may hold blanks; the idiom and the version must be
// exactly one word.
Command deviceCommand(const Arguments& a) {
    constexpr const char* usage = "device model TEXT | device idiom phone|pad | device version X.Y";
    if (a.count() < 2) throw BadLine{std::string("usage: ") + usage};
    std::string_view what = a.word(0);
    if (what == "model") return command::DeviceModel{a.restFrom(1)};
    if (what == "idiom") {
        a.expectCount(2, "device idiom phone|pad");
        if (a.word(1) == "phone") return command::DeviceIdiom{false};
        if (a.word(1) == "pad") return command::DeviceIdiom{true};
        throw BadLine{"the idiom must be phone or pad, not " + quoted(a.word(1))};
    }
    if (what == "version") {
        a.expectCount(2, "device version X.Y");
        if (!isVersionText(a.word(1))) throw BadLine{"the version must look like 9.3, not " + quoted(a.word(1))};
        return command::DeviceVersion{std::string(a.word(1))};
    }
    throw BadLine{std::string("usage: ") + usage};
}

// Shared by launch and exit: "launch ID" gives false, "launch ID thread" gives true, and another
// second word is refused rather than ignored.
bool threadFlag(const Arguments& a, const char* usage) {
    a.expectCountBetween(1, 2, usage);
    if (a.count() == 2 && a.word(1) != "thread") throw BadLine{std::string("usage: ") + usage};
    return a.count() == 2;
}

// The value counts as a number only if from_chars consumes all of it: "12" becomes the count 12,
// while "12a", "+3" and a number beyond 64 bits become texts. The word none leaves the variant at
// its empty state, so a badge cannot show that word as its text.
command::Badge badgeCommand(const Arguments& a) {
    a.expectCount(2, "badge ID N|none|TEXT");
    std::string_view v = a.word(1);
    command::Badge badge{std::string(a.word(0)), {}};
    std::int64_t n = 0;
    auto [end, ec] = std::from_chars(v.data(), v.data() + v.size(), n);
    if (ec == std::errc() && end == v.data() + v.size()) {
        badge.value = n;
    } else if (v != "none") {
        badge.value = std::string(v);
    }
    return badge;
}

// Fixes the variant type, so that a table entry names just the alternative it produces.
template <class C>
auto noArguments(const char* usage) {
    return device::noArguments<Command, C>(usage);
}

// The table is built on the first call and lives until the program ends, so the returned reference
// stays valid for later lines.
const LineParsers<Command>& parsers() {
    static const LineParsers<Command> table = withSharedCommandParsers<Command>({
        {"boot", noArguments<command::Boot>("boot")},
        {"respring", noArguments<command::Respring>("respring")},
        {"layout", noArguments<command::Layout>("layout")},
        {"memory-warning", noArguments<command::MemoryWarning>("memory-warning")},
        {"rotate",
         [](const Arguments& a) -> Command {
             a.expectCount(1, "rotate N (1 portrait, 2 upside down, 3 and 4 landscape, 0 undetermined)");
             std::int64_t o = a.integer(0, "the orientation");
             // The range is enforced here because the executor passes the orientation on to the
             // home screen as it is.
             if (o < 0 || o > 4) throw BadLine{"the orientation must be 0, 1, 2, 3 or 4"};
             return command::Rotate{o};
         }},
        {"tap",
         [](const Arguments& a) -> Command {
             a.expectCountBetween(1, 2, "tap INDEX | tap X Y");
             // The argument count alone picks the meaning: one is an item index, two are a point.
             // A point may have negative coordinates, an index may not.
             if (a.count() == 2) return command::TapPoint{a.number(0, "X"), a.number(1, "Y")};
             std::int64_t index = a.integer(0, "INDEX");
             if (index < 0) throw BadLine{"INDEX must not be negative"};
             return command::TapItem{index};
         }},
        {"drag",
         [](const Arguments& a) -> Command {
             a.expectCount(3, "drag DX DY SECONDS");
             return command::Drag{a.number(0, "DX"), a.number(1, "DY"), a.seconds(2)};
         }},
        {"hold",
         [](const Arguments& a) -> Command {
             a.expectCountBetween(0, 1, "hold [INDEX]");
             // The index stays empty, which the executor reads as the dock's centre.
             if (a.count() == 0) return command::Hold{};
             std::int64_t index = a.integer(0, "INDEX");
             if (index < 0) throw BadLine{"INDEX must not be negative"};
             return command::Hold{index};
         }},
        {"launch",
         [](const Arguments& a) -> Command {
             bool thread = threadFlag(a, "launch ID [thread]");
             return command::Launch{std::string(a.word(0)), thread};
         }},
        {"exit",
         [](const Arguments& a) -> Command {
             bool thread = threadFlag(a, "exit ID [thread]");
             return command::Exit{std::string(a.word(0)), thread};
         }},
        {"badge", [](const Arguments& a) -> Command { return badgeCommand(a); }},
        {"device", [](const Arguments& a) -> Command { return deviceCommand(a); }},
        {"wait-for-respring",
         [](const Arguments& a) -> Command {
             a.expectCount(1, "wait-for-respring SECONDS");
             return command::WaitForRespring{a.seconds(0)};
         }},
    });
    return table;
}

}  // namespace

ParsedLine parseCommandLine(std::string_view line) { return parseScenarioLine(line, parsers()); }


// The variant's index selects the name, so alternatives that share a script word repeat it:
// TapItem and TapPoint are both "tap", and the three device facts are all "device".
const char* commandName(const Command& c) {
    // In the order of the Command alternatives.
    static constexpr const char* names[] = {
        "boot",   "respring", "layout", "rotate",    "tap",   "tap",    "drag",            "hold",
        "launch", "exit",     "badge",  "uninstall", "write", "delete", "remove-settings", "remove-marker",
        "post",   "advance",  "alert",  "memory-warning", "device", "device", "device",    "dump",
        "snapshot", "wait-for", "wait-for-respring"};
    // Catches a missing or surplus name when compiling, but not two names in the wrong order.
    static_assert(std::size(names) == std::variant_size_v<Command>);
    return names[c.index()];
}

// DeviceSession::execute refuses the listed commands until boot has succeeded, and the executor
// then uses the home screen without a null check. A command left out, such as write, advance or
// dump, must cope with there being none.
bool needsHomeScreen(const Command& c) {
    return std::holds_alternative<command::Respring>(c) || std::holds_alternative<command::Layout>(c) ||
           std::holds_alternative<command::Rotate>(c) || std::holds_alternative<command::TapItem>(c) ||
           std::holds_alternative<command::TapPoint>(c) || std::holds_alternative<command::Drag>(c) ||
           std::holds_alternative<command::Hold>(c) || std::holds_alternative<command::Launch>(c) ||
           std::holds_alternative<command::Exit>(c) || std::holds_alternative<command::Badge>(c) ||
           std::holds_alternative<command::Uninstall>(c) || std::holds_alternative<command::Alert>(c) ||
           std::holds_alternative<command::MemoryWarning>(c) || std::holds_alternative<command::Snapshot>(c) ||
           std::holds_alternative<command::WaitFor>(c) || std::holds_alternative<command::WaitForRespring>(c);
}

}  // namespace device
