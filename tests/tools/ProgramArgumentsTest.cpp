// Every program reads its command line through the shared parser: the same
// --version, --root or $ORRERY_ROOT, and the short usage on a bad argument.
#include "ProgramRun.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

using namespace toolstest;

// One program under test. The name is what the program must print as itself, in the version line
// and in front of its error messages, while the path is what gets spawned.
struct Program {
    const char* name;
    const char* path;
    std::vector<std::string> runEmptyScript;  // besides the root, to run a scenario of no lines
};

// These programs are the ones that must be given a device root. Both the root test and every use
// of emptyScenario go through this list.
const Program kPrograms[] = {
    {"springboard-sim", SPRINGBOARD_SIM_PATH, {"--headless", "--script"}},
    {"settings-sim", SETTINGS_SIM_PATH, {"--headless", "--script"}},
    {"orrery-device", ORRERY_DEVICE_PATH, {"--script"}},
};

// The desktop's programs share the parser, but keep their settings under the
// user's data folder rather than a device root from the environment.
std::vector<Program> everyProgram() {
    // A fresh copy is extended, so kPrograms keeps only the programs that need a root, whichever
    // desktop programs the build adds.
    std::vector<Program> programs(std::begin(kPrograms), std::end(kPrograms));
#ifdef ORRERY_DESKTOP_PATH
    // The empty script words do no harm here, because emptyScenario is called only for the entries
    // of kPrograms.
    programs.push_back({"orrery-desktop", ORRERY_DESKTOP_PATH, {}});
    programs.push_back({"orrery-settings", ORRERY_SETTINGS_PATH, {}});
#endif
    return programs;
}

class ProgramArguments : public testing::Test {
protected:
    void SetUp() override {
        // mkdtemp replaces the trailing XXXXXX in place, so the pattern has to be a writable
        // string. Each test gets a directory of its own this way.
        std::string pattern = (std::filesystem::temp_directory_path() / "program-arguments-XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        scratch_ = pattern;
        emptyScript_ = scratch_ / "empty.txt";
        // The temporary stream creates the file and closes it at the end of the statement, which
        // leaves a script of zero length.
        std::ofstream{emptyScript_};
    }
    void TearDown() override { std::filesystem::remove_all(scratch_); }

    // The script path goes last because it is the value of the "--script" that ends
    // runEmptyScript. Callers may therefore put words in front, but not behind.
    std::vector<std::string> emptyScenario(const Program& program) const {
        std::vector<std::string> args = program.runEmptyScript;
        args.push_back(emptyScript_.string());
        return args;
    }

    std::filesystem::path scratch_, emptyScript_;
};

TEST_F(ProgramArguments, VersionNamesTheProgram) {
    for (const Program& program : everyProgram()) {
        const Outcome version = runProgram(program.path, {"--version"}, scratch_);
        EXPECT_EQ(version.exitStatus, 0) << program.name;
        // The whole output is compared, so an extra line on stdout fails the test as surely as a
        // wrong name.
        EXPECT_EQ(version.out, std::string(program.name) + " " + ORRERY_VERSION + "\n");
    }
}

TEST_F(ProgramArguments, ABadArgumentGetsTheShortUsageNotTheWholeHelp) {
    for (const Program& program : everyProgram()) {
        // The cases are an unknown option, an option without its value, and a word where none is
        // accepted. In the last one "stray" has to be refused before --root is looked at.
        for (const std::vector<std::string>& args :
             {std::vector<std::string>{"--frobnicate"}, std::vector<std::string>{"--root"},
              std::vector<std::string>{"stray", "--root", "x"}}) {
            const Outcome bad = runProgram(program.path, args, scratch_);
            EXPECT_EQ(bad.exitStatus, 2) << program.name << " " << args[0];
            // Position 0 means that nothing may reach stderr ahead of the message.
            EXPECT_EQ(bad.err.find(std::string(program.name) + ": "), 0u) << bad.err;
            EXPECT_NE(bad.err.find("\nusage: " + std::string(program.name) + " "), std::string::npos) << bad.err;
            // This phrase marks the long help. The --help check below proves that the phrase is
            // really there, without which its absence here would mean nothing.
            EXPECT_EQ(bad.err.find("Exit status"), std::string::npos) << "the whole help: " << bad.err;
            EXPECT_LT(std::count(bad.err.begin(), bad.err.end(), '\n'), 6) << bad.err;
        }
        const Outcome help = runProgram(program.path, {"--help"}, scratch_);
        EXPECT_EQ(help.exitStatus, 0) << program.name;
        EXPECT_NE(help.out.find("Exit status"), std::string::npos) << program.name;
    }
}

TEST_F(ProgramArguments, TheDeviceRootComesFromRootInEitherFormOrFromTheEnvironment) {
    for (const Program& program : kPrograms) {
        // Each program and each way of giving the root has its own directory, so finding one
        // proves that this very run made it.
        const auto fromEnvironment = scratch_ / (std::string(program.name) + "-env");
        const auto given = scratch_ / (std::string(program.name) + "-given");
        const auto joined = scratch_ / (std::string(program.name) + "-joined");

        const Outcome viaEnvironment =
            runProgram(program.path, emptyScenario(program), scratch_, {"ORRERY_ROOT=" + fromEnvironment.string()});
        EXPECT_EQ(viaEnvironment.exitStatus, 0) << program.name << ": " << viaEnvironment.err;
        EXPECT_TRUE(std::filesystem::is_directory(fromEnvironment)) << program.name;

        std::vector<std::string> args = emptyScenario(program);
        // Inserting at the front keeps "--script" next to its file at the end.
        args.insert(args.begin(), {"--root", given.string()});
        // The environment names a path that no earlier run has made, so its absence afterwards
        // shows that the option won.
        const Outcome viaOption =
            runProgram(program.path, args, scratch_, {"ORRERY_ROOT=" + fromEnvironment.string() + "-unused"});
        EXPECT_EQ(viaOption.exitStatus, 0) << program.name << ": " << viaOption.err;
        EXPECT_TRUE(std::filesystem::is_directory(given)) << program.name;
        EXPECT_FALSE(std::filesystem::exists(fromEnvironment.string() + "-unused")) << "--root wins";

        args = emptyScenario(program);
        args.insert(args.begin(), "--root=" + joined.string());
        EXPECT_EQ(runProgram(program.path, args, scratch_).exitStatus, 0) << program.name;
        EXPECT_TRUE(std::filesystem::is_directory(joined)) << program.name;

        // An empty variable has to count as no root at all, not as the current directory.
        const Outcome none = runProgram(program.path, emptyScenario(program), scratch_, {"ORRERY_ROOT="});
        EXPECT_EQ(none.exitStatus, 2) << program.name;
        EXPECT_NE(none.err.find("--root DIR (or $ORRERY_ROOT) is required"), std::string::npos) << none.err;
    }
}

}  // namespace
