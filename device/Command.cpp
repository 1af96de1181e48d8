#include "device/Command.h"

#include "tools/orrery-defaults/TypedValue.h"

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

// Longest span one `advance` or `drag` may cover: each 1/60 s is one step.
constexpr double kMaxSeconds = 3600;
// Longest message shown whole, and how much of a longer one is kept.
constexpr std::size_t kMaxMessageBytes = 300;
constexpr std::size_t kKeptMessageBytes = 200;

struct Word {
    std::string_view text;
    std::size_t offset;  // where it starts in the line
};

bool isBlank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

std::string_view withoutComment(std::string_view line) {
    for (std::size_t i = 0; i < line.size(); ++i) {
        if (line[i] == '#' && (i == 0 || isBlank(line[i - 1]))) return line.substr(0, i);
    }
    return line;
}

std::vector<Word> splitWords(std::string_view line) {
    std::vector<Word> words;
    std::size_t i = 0;
    while (i < line.size()) {
        while (i < line.size() && isBlank(line[i])) ++i;
        std::size_t start = i;
        while (i < line.size() && !isBlank(line[i])) ++i;
        if (i > start) words.push_back({line.substr(start, i - start), start});
    }
    return words;
}

std::string quoted(std::string_view s) { return "\"" + std::string(s) + "\""; }

// Thrown inside the parser only; parseCommandLine turns it into the error text.
struct BadLine {
    std::string message;
};

class Arguments {
public:
    Arguments(std::string_view line, std::vector<Word> words) : line_(line), words_(std::move(words)) {}

    const std::string_view name() const { return words_[0].text; }
    std::size_t count() const { return words_.size() - 1; }
    std::string_view word(std::size_t i) const { return words_[i + 1].text; }

    void expectCount(std::size_t n, const char* usage) const {
        if (count() != n) throw BadLine{"usage: " + std::string(usage)};
    }
    void expectCountBetween(std::size_t lo, std::size_t hi, const char* usage) const {
        if (count() < lo || count() > hi) throw BadLine{"usage: " + std::string(usage)};
    }

    std::int64_t integer(std::size_t i, const char* what) const {
        std::string_view w = word(i);
        std::int64_t value = 0;
        auto [end, ec] = std::from_chars(w.data(), w.data() + w.size(), value);
        if (ec != std::errc() || end != w.data() + w.size()) throw BadLine{std::string(what) + " must be an integer, not " + quoted(w)};
        return value;
    }

    double number(std::size_t i, const char* what) const {
        std::string_view w = word(i);
        double value = 0;
        auto [end, ec] = std::from_chars(w.data(), w.data() + w.size(), value);
        if (ec != std::errc() || end != w.data() + w.size() || !std::isfinite(value))
            throw BadLine{std::string(what) + " must be a number, not " + quoted(w)};
        return value;
    }

    double seconds(std::size_t i) const {
        double s = number(i, "SECONDS");
        if (s < 0 || s > kMaxSeconds) throw BadLine{"SECONDS must lie between 0 and " + std::to_string(int(kMaxSeconds))};
        return s;
    }

    // The rest of the line from argument i on, inner blanks kept.
    std::string restFrom(std::size_t i) const {
        if (i >= count()) return "";
        std::string_view rest = line_.substr(words_[i + 1].offset);
        while (!rest.empty() && isBlank(rest.back())) rest.remove_suffix(1);
        return std::string(rest);
    }

private:
    std::string_view line_;
    std::vector<Word> words_;
};

std::string writeUsage() { return std::string("write KEY ") + tools::kTypedValueForms; }

// The settings tool's typed values; a text is the rest of the line, blanks included.
foundation::PlistValue writeValue(const Arguments& a) {
    if (a.count() < 2) throw BadLine{"usage: " + writeUsage()};
    const std::string type(a.word(1));
    std::vector<std::string> words;
    if (type == "-string") {
        words.push_back(a.restFrom(2));
    } else {
        for (std::size_t i = 2; i < a.count(); ++i) words.emplace_back(a.word(i));
    }
    std::string problem;
    auto value = tools::parseTypedValue(type, words, problem);
    if (!value) throw BadLine{"write " + std::string(a.word(0)) + ": " + problem};
    return *value;
}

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

bool threadFlag(const Arguments& a, const char* usage) {
    a.expectCountBetween(1, 2, usage);
    if (a.count() == 2 && a.word(1) != "thread") throw BadLine{std::string("usage: ") + usage};
    return a.count() == 2;
}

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

using Parser = std::function<Command(const Arguments&)>;

template <class C>
Parser noArguments(const char* usage) {
    return [usage](const Arguments& a) -> Command {
        a.expectCount(0, usage);
        return C{};
    };
}

const std::map<std::string_view, Parser>& parsers() {
    static const std::map<std::string_view, Parser> table = {
        {"boot", noArguments<command::Boot>("boot")},
        {"respring", noArguments<command::Respring>("respring")},
        {"layout", noArguments<command::Layout>("layout")},
        {"remove-settings", noArguments<command::RemoveSettings>("remove-settings")},
        {"remove-marker", noArguments<command::RemoveMarker>("remove-marker")},
        {"memory-warning", noArguments<command::MemoryWarning>("memory-warning")},
        {"dump", noArguments<command::Dump>("dump")},
        {"rotate",
         [](const Arguments& a) -> Command {
             a.expectCount(1, "rotate N (1 portrait, 2 upside down, 3 and 4 landscape, 0 undetermined)");
             std::int64_t o = a.integer(0, "the orientation");
             if (o < 0 || o > 4) throw BadLine{"the orientation must be 0, 1, 2, 3 or 4"};
             return command::Rotate{o};
         }},
        {"tap",
         [](const Arguments& a) -> Command {
             a.expectCountBetween(1, 2, "tap INDEX | tap X Y");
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
        {"uninstall",
         [](const Arguments& a) -> Command {
             a.expectCount(1, "uninstall ID");
             return command::Uninstall{std::string(a.word(0))};
         }},
        {"write",
         [](const Arguments& a) -> Command {
             if (a.count() < 1) throw BadLine{"usage: " + writeUsage()};
             return command::Write{std::string(a.word(0)), writeValue(a)};
         }},
        {"delete",
         [](const Arguments& a) -> Command {
             a.expectCount(1, "delete KEY");
             return command::Delete{std::string(a.word(0))};
         }},
        {"post",
         [](const Arguments& a) -> Command {
             a.expectCount(1, "post NAME");
             return command::Post{std::string(a.word(0))};
         }},
        {"advance",
         [](const Arguments& a) -> Command {
             a.expectCount(1, "advance SECONDS");
             return command::Advance{a.seconds(0)};
         }},
        {"alert",
         [](const Arguments& a) -> Command {
             if (a.count() < 1) throw BadLine{"usage: alert BUTTON"};
             return command::Alert{a.restFrom(0)};
         }},
        {"device", [](const Arguments& a) -> Command { return deviceCommand(a); }},
        {"snapshot",
         [](const Arguments& a) -> Command {
             if (a.count() < 1) throw BadLine{"usage: snapshot FILE"};
             return command::Snapshot{a.restFrom(0)};
         }},
        {"wait-for",
         [](const Arguments& a) -> Command {
             a.expectCount(2, "wait-for NAME SECONDS");
             return command::WaitFor{std::string(a.word(0)), a.seconds(1)};
         }},
    };
    return table;
}

}  // namespace

ParsedLine parseCommandLine(std::string_view line) {
    if (auto nul = line.find('\0'); nul != std::string_view::npos)
        return {std::nullopt, "a NUL character at byte " + std::to_string(nul + 1) + ": a scenario line must be text"};
    line = withoutComment(line);
    auto words = splitWords(line);
    if (words.empty()) return {};
    auto it = parsers().find(words[0].text);
    if (it == parsers().end()) return {std::nullopt, shortMessage("unknown command " + quoted(words[0].text))};
    try {
        return {it->second(Arguments(line, std::move(words))), ""};
    } catch (const BadLine& bad) {
        return {std::nullopt, shortMessage(bad.message)};
    }
}

std::string shortMessage(std::string message) {
    if (message.size() <= kMaxMessageBytes) return message;
    std::size_t kept = kKeptMessageBytes;
    while (kept > 0 && (static_cast<unsigned char>(message[kept]) & 0xC0) == 0x80) --kept;  // not inside a character
    const std::size_t length = message.size();
    message.resize(kept);
    return message + "... (cut; the message is " + std::to_string(length) + " bytes long)";
}

const char* commandName(const Command& c) {
    // In the order of the Command alternatives.
    static constexpr const char* names[] = {
        "boot",   "respring", "layout", "rotate",    "tap",   "tap",    "drag",            "hold",
        "launch", "exit",     "badge",  "uninstall", "write", "delete", "remove-settings", "remove-marker",
        "post",   "advance",  "alert",  "memory-warning", "device", "device", "device",    "dump",
        "snapshot", "wait-for"};
    static_assert(std::size(names) == std::variant_size_v<Command>);
    return names[c.index()];
}

bool needsHomeScreen(const Command& c) {
    return std::holds_alternative<command::Respring>(c) || std::holds_alternative<command::Layout>(c) ||
           std::holds_alternative<command::Rotate>(c) || std::holds_alternative<command::TapItem>(c) ||
           std::holds_alternative<command::TapPoint>(c) || std::holds_alternative<command::Drag>(c) ||
           std::holds_alternative<command::Hold>(c) || std::holds_alternative<command::Launch>(c) ||
           std::holds_alternative<command::Exit>(c) || std::holds_alternative<command::Badge>(c) ||
           std::holds_alternative<command::Uninstall>(c) || std::holds_alternative<command::Alert>(c) ||
           std::holds_alternative<command::MemoryWarning>(c) || std::holds_alternative<command::Snapshot>(c) ||
           std::holds_alternative<command::WaitFor>(c);
}

}  // namespace device
