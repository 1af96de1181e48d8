// One line of a scenario script, as every simulator of the device reads it:
// words separated by blanks, "#" at the start of a word begins a comment, and
// a free text (a title, a -string value) is the rest of the line. Each
// simulator has its own table of commands; parsing them is shared here.
#pragma once

#include "platform/foundation/PropertyList.h"

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace device {

// Thrown by a command's parser only; parseScenarioLine turns it into the error text.
struct BadLine {
    std::string message;
};

std::string quoted(std::string_view s);

// The command word and its arguments.
class Arguments {
public:
    struct Word {
        std::string_view text;
        std::size_t offset;  // where it starts in the line
    };
    Arguments(std::string_view line, std::vector<Word> words) : line_(line), words_(std::move(words)) {}

    std::string_view name() const { return words_[0].text; }
    std::size_t count() const { return words_.size() - 1; }
    std::string_view word(std::size_t i) const { return words_[i + 1].text; }

    void expectCount(std::size_t n, const char* usage) const;
    void expectCountBetween(std::size_t lo, std::size_t hi, const char* usage) const;
    std::int64_t integer(std::size_t i, const char* what) const;
    double number(std::size_t i, const char* what) const;
    // From 0 to an hour: each 1/60 s is one step of the display.
    double seconds(std::size_t i) const;
    // The rest of the line from argument i on, inner blanks kept.
    std::string restFrom(std::size_t i) const;

private:
    std::string_view line_;
    std::vector<Word> words_;
};

template <class Command>
struct ScenarioLine {
    std::optional<Command> command;  // nothing for a blank or comment line
    std::string error;               // set when the line is not a valid command
    bool ok() const { return error.empty(); }
};

template <class Command>
using LineParsers = std::map<std::string_view, std::function<Command(const Arguments&)>>;

// The line's words without its comment; nothing for a blank or comment line.
std::optional<Arguments> scenarioWords(std::string_view line);

// A message about a line as it is shown: one that echoes a huge line or value
// keeps its first bytes and says how long it was.
std::string shortMessage(std::string message);
// Why a line is not text (it holds a NUL character, or bytes that are not
// UTF-8), or nothing. Every word of a line may then reach a dump or a bus name.
std::optional<std::string> notTextProblem(std::string_view line);

template <class Command>
ScenarioLine<Command> parseScenarioLine(std::string_view line, const LineParsers<Command>& parsers) {
    if (auto problem = notTextProblem(line)) return {std::nullopt, *problem};
    auto words = scenarioWords(line);
    if (!words) return {};
    auto it = parsers.find(words->name());
    if (it == parsers.end()) return {std::nullopt, shortMessage("unknown command " + quoted(words->name()))};
    try {
        return {it->second(*words), ""};
    } catch (const BadLine& bad) {
        return {std::nullopt, shortMessage(bad.message)};
    }
}

template <class Command, class C>
std::function<Command(const Arguments&)> noArguments(const char* usage) {
    return [usage](const Arguments& a) -> Command {
        a.expectCount(0, usage);
        return C{};
    };
}

// `write KEY -TYPE VALUE...`: the settings tool's typed values; a -string
// text is the rest of the line, blanks included.
std::string writeUsage();
foundation::PlistValue writeValue(const Arguments& a);

}  // namespace device
