// The shared command-line parser: option forms, values, words, the device root
// and what a bad argument prints.
#include "tools/arguments/CommandLine.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

namespace {

using arguments::CommandLine;

// Each case passes argument words to a helper that builds a fresh parser with four fixed options,
// runs it with both output streams captured and returns all the results as one value. An empty
// status means the program should go on; a number is the exit status it should end with. The cases
// share no state but the ORRERY_ROOT variable, which the fixture clears around each of them. The
// usage text is compared character for character with what the parser prints.
constexpr const char* kUsage = "usage: prog [--root DIR] [--scale N] [--quiet] [--name TEXT]";

struct Parsed {
    std::optional<int> status;
    std::string name, err, out;
    // Zero lies outside the accepted 0.5 to 4, so an option that was not taken cannot look like a
    // parsed value.
    double scale = 0;
    bool quiet = false;
    std::vector<std::string> words;
    std::optional<std::filesystem::path> root;
};

Parsed parse(std::vector<std::string> words, bool acceptWords = false) {
    Parsed p;
    // The help text opens with a newline, which gives the blank line between usage and help that
    // the --help case expects.
    CommandLine line("prog", kUsage, [] { return std::string("\nThe whole help.\n"); });
    line.rootOption()
        .text("--name", "TEXT", p.name)
        .option("--scale", "N", arguments::numberIn(0.5, 4, p.scale))
        .flag("--quiet", [&] { p.quiet = true; });
    if (acceptWords) line.acceptWords();
    // Both captures must end before parse returns, since googletest allows one capture per stream
    // at a time.
    testing::internal::CaptureStdout();
    testing::internal::CaptureStderr();
    p.status = line.parse(words);
    p.err = testing::internal::GetCapturedStderr();
    p.out = testing::internal::GetCapturedStdout();
    p.words = line.words();
    p.root = line.deviceRoot();
    return p;
}

class CommandLineTest : public testing::Test {
protected:
    // A root set in the caller's environment would otherwise turn up in cases that expect none.
    void SetUp() override { unsetenv("ORRERY_ROOT"); }
    void TearDown() override { unsetenv("ORRERY_ROOT"); }
};

TEST_F(CommandLineTest, TakesValuesInEitherFormAndFlags) {
    const Parsed spaced = parse({"--name", "a b", "--scale", "2.5", "--quiet", "--root", "/r"});
    EXPECT_EQ(spaced.status, std::nullopt) << spaced.err;
    EXPECT_EQ(spaced.name, "a b");
    EXPECT_EQ(spaced.scale, 2.5);
    EXPECT_TRUE(spaced.quiet);
    EXPECT_EQ(spaced.root, std::filesystem::path("/r"));

    const Parsed joined = parse({"--name=x=y", "--scale=0.5", "--root=/s"});
    EXPECT_EQ(joined.status, std::nullopt) << joined.err;
    EXPECT_EQ(joined.name, "x=y") << "only the first = separates";
    EXPECT_EQ(joined.scale, 0.5);
    EXPECT_EQ(joined.root, std::filesystem::path("/s"));

    const Parsed dashValue = parse({"--name", "--quiet"});
    EXPECT_EQ(dashValue.name, "--quiet") << "the word after an option is its value";
    EXPECT_FALSE(dashValue.quiet);
}

TEST_F(CommandLineTest, ABadArgumentGetsTheShortUsageAndStatusTwo) {
    const struct {
        std::vector<std::string> words;
        std::string message;
    } cases[] = {
        {{"--frobnicate"}, "unknown option --frobnicate"},
        {{"--frob=1"}, "unknown option --frob"},
        {{"-x"}, "unknown option -x"},
        {{"--name"}, "--name needs TEXT"},
        {{"--root"}, "--root needs DIR"},
        {{"--root="}, "--root needs a directory"},
        {{"--quiet=yes"}, "--quiet takes no value"},
        {{"--scale", "5"}, "--scale needs a number from 0.5 to 4"},
        {{"--scale", "2x"}, "--scale needs a number from 0.5 to 4"},
        {{"--scale=nan"}, "--scale needs a number from 0.5 to 4"},
        {{"stray"}, "unexpected argument \"stray\""},
    };
    for (const auto& c : cases) {
        const Parsed p = parse(c.words);
        EXPECT_EQ(p.status, arguments::kBadArguments) << c.message;
        // The whole text is compared, so nothing may follow the usage: {"--name"} must give "prog:
        // --name needs TEXT", a newline, the usage and a newline.
        EXPECT_EQ(p.err, "prog: " + c.message + "\n" + kUsage + "\n");
        EXPECT_EQ(p.out, "");
    }
}

TEST_F(CommandLineTest, HelpAndVersionEndTheParseWithSuccess) {
    for (const char* word : {"--help", "-h"}) {
        // The unknown option after the help word would give status 2 if the parser went on to it.
        const Parsed help = parse({word, "--frobnicate"});
        EXPECT_EQ(help.status, 0);
        EXPECT_EQ(help.out, std::string(kUsage) + "\n\nThe whole help.\n");
    }
    const Parsed version = parse({"--version"});
    EXPECT_EQ(version.status, 0);
    EXPECT_EQ(version.out, "prog " ORRERY_VERSION "\n");
}

TEST_F(CommandLineTest, WordsEndTheOptionsWhenAccepted) {
    const Parsed p = parse({"--root=/r", "write", "key", "-string", "--name", "--notify"}, true);
    EXPECT_EQ(p.status, std::nullopt) << p.err;
    EXPECT_EQ(p.words, (std::vector<std::string>{"write", "key", "-string", "--name", "--notify"}));
    EXPECT_EQ(p.name, "") << "options after the first word belong to the command";
    // A lone dash counts as a word, not as an unknown option.
    EXPECT_EQ(parse({"-"}, true).words, std::vector<std::string>{"-"});
}

TEST_F(CommandLineTest, TheDeviceRootFallsBackToTheEnvironment) {
    EXPECT_EQ(parse({}).root, std::nullopt);
    setenv("ORRERY_ROOT", "", 1);
    EXPECT_EQ(parse({}).root, std::nullopt) << "an empty variable is no root";
    setenv("ORRERY_ROOT", "/from/env", 1);
    EXPECT_EQ(parse({}).root, std::filesystem::path("/from/env"));
    // The variable still holds /from/env here, so this checks which of the two sources is
    // preferred.
    EXPECT_EQ(parse({"--root", "/given"}).root, std::filesystem::path("/given")) << "--root wins";
}

}  // namespace
