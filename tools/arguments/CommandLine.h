// The one command-line parser of the project's programs: options before any
// words, "--name VALUE" or "--name=VALUE", --help and --version built in, and
// a bad argument answered with the program's short usage, not its whole help.
#pragma once

#include <filesystem>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace arguments {

inline constexpr int kBadArguments = 2;

class CommandLine {
public:
    // Takes a value and says what is wrong with it, or nothing when it is taken.
    using ValueTaker = std::function<std::optional<std::string>(const std::string&)>;

    // usage: the short "usage: ..." lines; help: the text --help prints after them.
    CommandLine(std::string program, std::string usage, std::function<std::string()> help);

    CommandLine& flag(std::string name, std::function<void()> seen);
    CommandLine& option(std::string name, std::string valueName, ValueTaker take);
    CommandLine& text(std::string name, std::string valueName, std::string& target);
    CommandLine& text(std::string name, std::string valueName, std::function<void(const std::string&)> take);
    // The device root: DIR of --root, else $ORRERY_ROOT; see deviceRoot().
    CommandLine& rootOption();
    // Words that are not options are taken (with every word after the first of
    // them) instead of refused: a command and its arguments.
    CommandLine& acceptWords();

    // Parses the words after the program name. Nothing when the program goes
    // on; else the exit status (help or version printed, or a bad argument
    // reported).
    std::optional<int> parse(std::span<const std::string> words);
    std::optional<int> parse(int argc, char** argv);

    const std::vector<std::string>& words() const { return words_; }
    // The root given, or $ORRERY_ROOT when none was; nothing when neither is set.
    std::optional<std::filesystem::path> deviceRoot() const;
    // Sets root to the device root, made when missing, as an absolute path.
    // Reports and returns the exit status when none is given (kBadArguments)
    // or it cannot be a directory (failedStatus).
    std::optional<int> makeDeviceRoot(std::filesystem::path& root, int failedStatus) const;

    // Reports a bad argument with the short usage; returns kBadArguments.
    int fail(const std::string& message) const;
    const std::string& usage() const { return usage_; }

private:
    struct Option {
        std::string name;
        std::string valueName;  // empty for a flag
        ValueTaker take;
    };
    const Option* find(const std::string& name) const;
    std::optional<std::string> takeOption(std::span<const std::string> words, std::size_t& i);

    std::string program_;
    std::string usage_;
    std::function<std::string()> help_;
    std::vector<Option> options_;
    std::vector<std::string> words_;
    std::optional<std::filesystem::path> root_;
    bool acceptWords_ = false;
};

// A number from `lowest` to `highest` (written in C notation) into target.
CommandLine::ValueTaker numberIn(double lowest, double highest, double& target);

}  // namespace arguments
