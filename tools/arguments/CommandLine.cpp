/*
 * Turns a command line into calls of registered takers. A program registers its options first;
 * parse then walks the words from left to right and runs each option's taker as it meets it, so
 * options ahead of a bad one have already taken effect. A problem travels back as an optional
 * string from the taker through takeOption to parse, which reports it with the short usage and
 * returns an exit status. An empty result means that the program goes on, and can then ask for the
 * remaining words and the device root.
 */
#include "tools/arguments/CommandLine.h"

#include <charconv>
#include <cstdlib>
#include <iostream>
#include <sstream>
#include <system_error>

namespace arguments {

namespace {

constexpr const char* kHelpName = "--help";
constexpr const char* kVersionName = "--version";

// Default stream formatting keeps six significant digits and drops trailing zeros, so 1.0 reads
// "1" and 0.25 reads "0.25" in the range message.
std::string shortNumber(double value) {
    std::ostringstream out;
    out << value;
    return out.str();
}

}  // namespace

CommandLine::CommandLine(std::string program, std::string usage, std::function<std::string()> help)
    : program_(std::move(program)), usage_(std::move(usage)), help_(std::move(help)) {}

// The empty value name is what marks a flag for takeOption. The wrapper ignores the value it is
// handed and has no problem to report.
CommandLine& CommandLine::flag(std::string name, std::function<void()> seen) {
    options_.push_back(
        {std::move(name), "", [seen = std::move(seen)](const std::string&) -> std::optional<std::string> {
             seen();
             return std::nullopt;
         }});
    return *this;
}

CommandLine& CommandLine::option(std::string name, std::string valueName, ValueTaker take) {
    options_.push_back({std::move(name), std::move(valueName), std::move(take)});
    return *this;
}

// The target is held by reference and written during parse, so it must live at least that long.
CommandLine& CommandLine::text(std::string name, std::string valueName, std::string& target) {
    return text(std::move(name), std::move(valueName), [&target](const std::string& value) { target = value; });
}

CommandLine& CommandLine::text(std::string name, std::string valueName, std::function<void(const std::string&)> take) {
    return option(std::move(name), std::move(valueName),
                  [take = std::move(take)](const std::string& value) -> std::optional<std::string> {
                      take(value);
                      return std::nullopt;
                  });
}

// The taker captures this object, so the object must stay in place between registration and parse.
// A repeated --root overwrites the earlier one, and "--root=" is refused as empty.
CommandLine& CommandLine::rootOption() {
    return option("--root", "DIR", [this](const std::string& value) -> std::optional<std::string> {
        if (value.empty()) return "needs a directory";
        root_ = value;
        return std::nullopt;
    });
}

CommandLine& CommandLine::acceptWords() {
    acceptWords_ = true;
    return *this;
}

// When a name is registered twice, the first registration is the one found.
const CommandLine::Option* CommandLine::find(const std::string& name) const {
    for (const Option& option : options_)
        if (option.name == name) return &option;
    return nullptr;
}

// The option at words[i] (and its value, which may be the next word); moves i
// past what it took. Returns the problem, if any.
std::optional<std::string> CommandLine::takeOption(std::span<const std::string> words, std::size_t& i) {
    const std::string& word = words[i];
    // Only the first "=" splits the word: "--root=a=b" gives the name "--root" and the value
    // "a=b". Without one, equals is npos and substr returns the whole word.
    const std::size_t equals = word.find('=');
    const std::string name = word.substr(0, equals);
    const Option* option = find(name);
    if (!option) return "unknown option " + name;
    if (option->valueName.empty()) {
        if (equals != std::string::npos) return name + " takes no value";
        return option->take("");
    }
    std::string value;
    if (equals != std::string::npos) {
        value = word.substr(equals + 1);
    } else if (i + 1 < words.size()) {
        // The next word is the value whatever it looks like, so a negative number can be given as
        // one. Moving i here keeps parse from reading that word again as an option.
        value = words[++i];
    } else {
        return name + " needs " + option->valueName;
    }
    // Takers word their problem without the option's name, as in "needs a directory"; the name is
    // put in front here.
    if (auto problem = option->take(value)) return name + " " + *problem;
    return std::nullopt;
}

std::optional<int> CommandLine::parse(std::span<const std::string> words) {
    words_.clear();
    for (std::size_t i = 0; i < words.size(); ++i) {
        const std::string& word = words[i];
        // Help and version act when the walk reaches them, so a bad option further left is
        // reported instead.
        if (word == kHelpName || word == "-h") {
            std::string text = usage_ + "\n" + help_();
            while (text.ends_with('\n')) text.pop_back();
            std::cout << text << std::endl;
            return 0;
        }
        if (word == kVersionName) {
            std::cout << program_ << " " << ORRERY_VERSION << std::endl;
            return 0;
        }
        // A lone "-" and an empty word count as plain words, not as options.
        if (!word.starts_with("-") || word == "-") {
            if (!acceptWords_) return fail("unexpected argument \"" + word + "\"");
            // Everything from the first word on is handed over unread. For "--root d write k
            // --force" the words are "write", "k" and "--force", which leaves the last one to the
            // command.
            words_.assign(words.begin() + static_cast<std::ptrdiff_t>(i), words.end());
            return std::nullopt;
        }
        if (auto problem = takeOption(words, i)) return fail(*problem);
    }
    return std::nullopt;
}

std::optional<int> CommandLine::parse(int argc, char** argv) {
    // With an argc of 0 the range is empty instead of starting past its end.
    const std::vector<std::string> words(argv + std::min(argc, 1), argv + argc);
    return parse(words);
}

std::optional<std::filesystem::path> CommandLine::deviceRoot() const {
    if (root_) return root_;
    const char* fromEnvironment = std::getenv("ORRERY_ROOT");
    // A variable that is set but empty counts as not set.
    if (fromEnvironment && *fromEnvironment) return std::filesystem::path(fromEnvironment);
    return std::nullopt;
}

std::optional<int> CommandLine::makeDeviceRoot(std::filesystem::path& root, int failedStatus) const {
    const auto given = deviceRoot();
    if (!given) return fail("--root DIR (or $ORRERY_ROOT) is required");
    std::error_code error;
    // The outcome of this call is not looked at, because the is_directory test below decides. It
    // also covers a path that already exists as a regular file.
    std::filesystem::create_directories(*given, error);
    root = std::filesystem::absolute(*given, error);
    if (std::filesystem::is_directory(root, error)) return std::nullopt;
    std::cerr << program_ << ": cannot use " << *given << " as the device root" << std::endl;
    return failedStatus;
}

int CommandLine::fail(const std::string& message) const {
    std::cerr << program_ << ": " << message << "\n" << usage_ << std::endl;
    return kBadArguments;
}

// The returned taker writes through the reference, so target must outlive it. A refused value
// leaves target as it was.
CommandLine::ValueTaker numberIn(double lowest, double highest, double& target) {
    return [lowest, highest, &target](const std::string& value) -> std::optional<std::string> {
        double number = 0;
        const auto [end, error] = std::from_chars(value.data(), value.data() + value.size(), number);
        // The number must use up the whole text, so "5x" is refused. The range test is written as
        // a negation so that "nan", which from_chars accepts, fails it too.
        if (error != std::errc() || end != value.data() + value.size() || !(number >= lowest && number <= highest))
            return "needs a number from " + shortNumber(lowest) + " to " + shortNumber(highest);
        target = number;
        return std::nullopt;
    };
}

}  // namespace arguments
