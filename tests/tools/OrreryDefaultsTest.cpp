// Runs the built orrery-defaults against a temporary device root.
#include "contract/SettingsFile.h"
#include "platform/foundation/DeviceFiles.h"
#include "platform/foundation/Notifications.h"
#include "platform/foundation/RunLoop.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

extern char** environ;

namespace {

struct Outcome {
    int exitStatus = -1;
    std::string out;
    std::string err;
};

std::string slurp(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// Runs a program with the given arguments and extra environment entries,
// collecting its output through files in `scratch`.
Outcome runProgram(const std::string& program, const std::vector<std::string>& args,
                   const std::filesystem::path& scratch, const std::vector<std::string>& extraEnvironment = {}) {
    const auto outPath = scratch / "stdout", errPath = scratch / "stderr";
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, outPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawn_file_actions_addopen(&actions, 2, errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);

    std::vector<std::string> argvStorage{program};
    argvStorage.insert(argvStorage.end(), args.begin(), args.end());
    std::vector<char*> argv;
    for (auto& a : argvStorage) argv.push_back(a.data());
    argv.push_back(nullptr);

    std::vector<std::string> envStorage(extraEnvironment);
    for (char** e = environ; *e; ++e) envStorage.emplace_back(*e);
    std::vector<char*> envp;
    for (auto& e : envStorage) envp.push_back(e.data());
    envp.push_back(nullptr);

    Outcome outcome;
    pid_t pid = 0;
    const int spawned = posix_spawnp(&pid, program.c_str(), &actions, nullptr, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    if (spawned != 0) return outcome;
    int status = 0;
    waitpid(pid, &status, 0);
    outcome.exitStatus = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    outcome.out = slurp(outPath);
    outcome.err = slurp(errPath);
    return outcome;
}

class OrreryDefaults : public testing::Test {
protected:
    void SetUp() override {
        std::string pattern = (std::filesystem::temp_directory_path() / "orrery-defaults-XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        scratch_ = pattern;
        root_ = scratch_ / "root";
        foundation::setDeviceRoot(root_);
        settingsPath_ = *foundation::hostPath(contract::settingsFilePath());
    }
    void TearDown() override { std::filesystem::remove_all(scratch_); }

    Outcome tool(std::vector<std::string> args, const std::vector<std::string>& environment = {}) {
        args.insert(args.begin(), {"--root", root_.string()});
        return runProgram(ORRERY_DEFAULTS_PATH, args, scratch_, environment);
    }

    void writeSettingsBytes(const std::string& bytes) {
        std::filesystem::create_directories(settingsPath_.parent_path());
        std::ofstream(settingsPath_, std::ios::binary) << bytes;
    }

    std::filesystem::path scratch_, root_, settingsPath_;
};

TEST_F(OrreryDefaults, WritesEveryTypeAndReadsItBack) {
    const struct {
        std::vector<std::string> write;
        foundation::PlistValue stored;
        std::string shown;
    } cases[] = {
        {{"kListValue", "-string", "5"}, foundation::PlistValue("5"), "5\n"},
        {{"maxVisIcons-portrait", "-int", "-12"}, foundation::PlistValue(-12), "-12\n"},
        {{"maxVisIcons-landscape", "-int", "+9"}, foundation::PlistValue(9), "9\n"},
        {{"dockRadius-portrait", "-float", "300"}, foundation::PlistValue(300.0), "300.0\n"},
        {{"tilt-landscape", "-float", "1.2000000476837158"}, foundation::PlistValue(1.2000000476837158),
         "1.2000000476837158\n"},
        {{"wraps", "-bool", "NO"}, foundation::PlistValue(false), "false\n"},
        {{"bouncing", "-bool", "yes"}, foundation::PlistValue(true), "true\n"},
        {{"favApps", "-array"}, foundation::PlistValue(foundation::PlistArray{}), ""},
        {{"enabledApps", "-array", "com.apple.Music", "com.apple.mobilemail"},
         foundation::PlistValue(foundation::PlistArray{foundation::PlistValue("com.apple.Music"),
                                                       foundation::PlistValue("com.apple.mobilemail")}),
         "com.apple.Music"},
        {{"enabledLongHold", "-int-array", "0", "2", "1"},
         foundation::PlistValue(foundation::PlistArray{foundation::PlistValue(0), foundation::PlistValue(2),
                                                       foundation::PlistValue(1)}),
         "<integer>2</integer>"},
    };
    for (const auto& c : cases) {
        const std::string& key = c.write[0];
        std::vector<std::string> args{"write"};
        args.insert(args.end(), c.write.begin(), c.write.end());
        const Outcome written = tool(args);
        ASSERT_EQ(written.exitStatus, 0) << key << ": " << written.err;
        const auto settings = contract::readSettings();
        ASSERT_TRUE(settings);
        EXPECT_EQ(settings->at(key), c.stored) << key;

        const Outcome read = tool({"read", key});
        EXPECT_EQ(read.exitStatus, 0) << read.err;
        EXPECT_NE(read.out.find(c.shown), std::string::npos) << key << ": " << read.out;
    }
    const Outcome whole = tool({"read"});
    EXPECT_EQ(whole.exitStatus, 0);
    EXPECT_NE(whole.out.find("<key>enabledLongHold</key>"), std::string::npos) << whole.out;
}

TEST_F(OrreryDefaults, DeleteRemovesOnlyThatKey) {
    ASSERT_EQ(tool({"write", "wraps", "-bool", "true"}).exitStatus, 0);
    ASSERT_EQ(tool({"write", "someoneElsesKey", "-string", "kept"}).exitStatus, 0);
    ASSERT_EQ(tool({"delete", "wraps"}).exitStatus, 0);
    EXPECT_EQ(contract::readSettings(), (foundation::PlistDict{{"someoneElsesKey", foundation::PlistValue("kept")}}));
    EXPECT_NE(tool({"read", "wraps"}).exitStatus, 0);
}

TEST_F(OrreryDefaults, EffectiveAppliesTheNoFileAndMissingKeyRules) {
    const Outcome noFile = tool({"effective"});
    ASSERT_EQ(noFile.exitStatus, 0) << noFile.err;
    for (const char* expected : {"\"kListValue\": 3", "\"dockRadius-portrait\": 96.0", "\"wraps\": true",
                                 "\"decelerationRate\": 0.8500000238418579", "\"GlowColor\": null",
                                 "\"iconSpacing-landscape\": 1.399999976158142", "\"maxVisIcons-landscape\": 8"})
        EXPECT_NE(noFile.out.find(expected), std::string::npos) << expected << " in " << noFile.out;

    ASSERT_EQ(tool({"write", "perspective", "-float", "0.01"}).exitStatus, 0);
    ASSERT_EQ(tool({"write", "maxVisIcons-landscape", "-string", "12"}).exitStatus, 0);
    const Outcome withFile = tool({"effective"});
    ASSERT_EQ(withFile.exitStatus, 0) << withFile.err;
    for (const char* expected : {"\"dockRadius-portrait\": 5.0", "\"perspective\": -0.009999999776482582",
                                 "\"maxVisIcons-landscape\": 12", "\"red\": 0.0", "\"alpha\": 1.0"})
        EXPECT_NE(withFile.out.find(expected), std::string::npos) << expected << " in " << withFile.out;
}

TEST_F(OrreryDefaults, BadInputFailsAndLeavesTheFileByteIdentical) {
    ASSERT_EQ(tool({"write", "tilt-portrait", "-float", "0.5"}).exitStatus, 0);
    const std::string before = slurp(settingsPath_);
    const std::vector<std::vector<std::string>> badCommands{
        {},
        {"frobnicate"},
        {"write"},
        {"write", "tilt-portrait"},
        {"write", "tilt-portrait", "-double", "1"},
        {"write", "tilt-portrait", "-float", "1,5"},
        {"write", "tilt-portrait", "-float", "nan"},
        {"write", "tilt-portrait", "-float", ""},
        {"write", "tilt-portrait", "-float", "1", "2"},
        {"write", "maxVisIcons-portrait", "-int", "12x"},
        {"write", "maxVisIcons-portrait", "-int", "+-3"},
        {"write", "maxVisIcons-portrait", "-int", " 3"},
        {"write", "maxVisIcons-portrait", "-int", "99999999999999999999"},
        {"write", "wraps", "-bool", "maybe"},
        {"write", "enabledLongHold", "-int-array", "0", "two"},
        {"delete"},
        {"delete", "notThere"},
        {"read", "a", "b"},
        {"effective", "extra"},
    };
    for (const auto& args : badCommands) {
        const Outcome outcome = tool(args);
        std::string line;
        for (const auto& a : args) line += a + " ";
        EXPECT_NE(outcome.exitStatus, 0) << line;
        EXPECT_NE(outcome.err.find("orrery-defaults: "), std::string::npos) << line << outcome.err;
        EXPECT_EQ(slurp(settingsPath_), before) << line;
    }
}

TEST_F(OrreryDefaults, AnUnreadableFileIsNeitherReadNorReplaced) {
    const std::string garbage = "<plist><array><string>not a dictionary</string></array></plist>";
    writeSettingsBytes(garbage);
    for (const std::vector<std::string>& args : {std::vector<std::string>{"write", "wraps", "-bool", "1"},
                                                 {"delete", "wraps"}, {"read"}, {"read", "wraps"}}) {
        const Outcome outcome = tool(args);
        EXPECT_EQ(outcome.exitStatus, 1) << args[0];
        EXPECT_NE(outcome.err.find("cannot read"), std::string::npos) << outcome.err;
    }
    EXPECT_EQ(slurp(settingsPath_), garbage);
    // The dock meets the same file and takes its no-file values.
    EXPECT_NE(tool({"effective"}).out.find("\"dockRadius-portrait\": 96.0"), std::string::npos);
}

TEST_F(OrreryDefaults, NotifyWithoutASessionBusSaysSoAfterWriting) {
    const Outcome outcome =
        tool({"write", "wraps", "-bool", "false", "--notify"}, {"DBUS_SESSION_BUS_ADDRESS=unix:path=/nonexistent"});
    EXPECT_EQ(outcome.exitStatus, 1);
    EXPECT_NE(outcome.err.find("OrreryDockChangedNotification"), std::string::npos) << outcome.err;
    EXPECT_EQ(contract::readSettings(), (foundation::PlistDict{{"wraps", foundation::PlistValue(false)}}));
}

TEST_F(OrreryDefaults, HelpDescribesTheCommands) {
    const Outcome help = runProgram(ORRERY_DEFAULTS_PATH, {"--help"}, scratch_);
    EXPECT_EQ(help.exitStatus, 0);
    for (const char* word : {"read", "write", "delete", "effective", "--notify", "-int-array", "ORRERY_ROOT"})
        EXPECT_NE(help.out.find(word), std::string::npos) << word;
}

// Runs on a private session bus: the test binary starts itself again under
// dbus-run-session and this case subscribes, runs the tool and waits for the
// notification to arrive from the other process.
constexpr const char* kOnBusMarker = "ORRERY_DEFAULTS_TEST_ON_BUS=1";

TEST_F(OrreryDefaults, NotifyReachesAnotherProcessOnTheSessionBus) {
    if (!std::getenv("ORRERY_DEFAULTS_TEST_ON_BUS")) {
        if (runProgram("sh", {"-c", "command -v dbus-run-session"}, scratch_).exitStatus != 0)
            GTEST_SKIP() << "dbus-run-session is not installed";
        const Outcome child = runProgram(
            "dbus-run-session",
            {"--", std::filesystem::read_symlink("/proc/self/exe").string(), "--gtest_filter=OrreryDefaults.NotifyReachesAnotherProcessOnTheSessionBus"},
            scratch_, {kOnBusMarker});
        EXPECT_EQ(child.exitStatus, 0) << child.out << child.err;
        return;
    }
    foundation::RunLoop::main().bindToCurrentThread();
    auto& center = foundation::systemNotificationCenter();
    ASSERT_TRUE(foundation::systemCenterUsesBus());
    std::vector<std::string> delivered;
    center.addObserver("OrreryColorChangeNotification", [&](const std::string& name) { delivered.push_back(name); });
    foundation::drainSystemNotifications();  // the subscription is in place

    const Outcome outcome = tool({"write", "GlowColor", "-string", "rgba:0:1:0:1:0", "--notify"});
    ASSERT_EQ(outcome.exitStatus, 0) << outcome.err;
    // Bounded wait for the other process's signal; it normally arrives at once.
    for (int turn = 0; turn < 200 && delivered.empty(); ++turn) foundation::RunLoop::main().runOnce(0.05);
    EXPECT_EQ(delivered, std::vector<std::string>{"OrreryColorChangeNotification"});
}

}  // namespace
