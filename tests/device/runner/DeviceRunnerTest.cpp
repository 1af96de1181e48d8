// orrery-device as users run it: both applications of a temporary device on
// a private session bus, one scenario driving both, checked through the
// dumps each writes.
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <sys/wait.h>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;
using Json = nlohmann::json;

// A file that cannot be opened reads as an empty string, so a run that wrote nothing shows up as a
// failed expectation, not as an exception.
std::string readFile(const fs::path& path) {
    std::ifstream in(path);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// roles and dumps run in parallel: entry i of one belongs to entry i of the other, and run()
// pushes to both or to neither. exitCode keeps -1 unless the runner exits by itself.
struct RunnerRun {
    int exitCode = -1;
    std::vector<std::string> roles;  // "home" or "settings", for each dump in order
    std::vector<Json> dumps;
    std::string errors;

    // Picks one application's dumps in the order they were written. An application that dumped
    // nothing gives an empty vector, so callers check the size before they index.
    std::vector<Json> of(const std::string& role) const {
        std::vector<Json> out;
        for (std::size_t i = 0; i < dumps.size(); ++i)
            if (roles[i] == role) out.push_back(dumps[i]);
        return out;
    }
};

// A device whose first run has been (the settings page would otherwise show
// only its respring row, and the dock would keep the stock row).
constexpr const char* kFirstRunDone = "settings: boot\nsettings: create-marker\n";

class DeviceRunnerTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id and the test's name keep tests running at the same time out of each
        // other's folders. Anything left under the same name is removed first, since a device root
        // that already exists would not be a new device.
        base_ = fs::temp_directory_path() / ("device_runner_" + std::to_string(getpid()) + "_" +
                                             ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(base_);
        fs::create_directories(base_);
    }
    void TearDown() override { fs::remove_all(base_); }

    // Without a session bus in the environment the runner starts its own.
    RunnerRun run(const std::string& script, const std::string& root = "root") {
        // The temporary stream closes at the end of this statement, so the whole script is on disk
        // before the command below reads it.
        std::ofstream(base_ / "script.txt") << script;
        // The root is quoted for the shell because one test passes a name with a blank in it.
        // Standard output and standard error go to separate files, so the dumps can be parsed
        // without the runner's messages among them.
        std::string command = "env -u DBUS_SESSION_BUS_ADDRESS " + std::string(ORRERY_DEVICE) + " --root '" +
                              (base_ / root).string() + "' --script " + (base_ / "script.txt").string() + " >" +
                              (base_ / "out.txt").string() + " 2>" + (base_ / "err.txt").string();
        int status = std::system(command.c_str());
        RunnerRun result;
        // std::system returns a wait status, not an exit code. A command ended by a signal has no
        // exit code and is reported as -1, which matches none of the codes the tests expect.
        result.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        result.errors = readFile(base_ / "err.txt");
        std::istringstream lines(readFile(base_ / "out.txt"));
        for (std::string line; std::getline(lines, line);) {
            // Each output line is a role, ": " and the dump. Splitting at the first ": " leaves
            // those inside the JSON alone: home: {"a": 1} gives the role home and the text {"a":
            // 1}.
            auto colon = line.find(": ");
            EXPECT_NE(colon, std::string::npos) << line;
            // EXPECT_NE records the failure but goes on. Without this skip, npos + 2 would wrap
            // round to 1 and the line would be parsed from its second character.
            if (colon == std::string::npos) continue;
            result.roles.push_back(line.substr(0, colon));
            // With exceptions off, bad JSON gives a discarded value that is not an object. It is
            // still pushed, so that roles and dumps stay the same length.
            Json dump = Json::parse(line.substr(colon + 2), nullptr, false);
            EXPECT_TRUE(dump.is_object()) << line;
            result.dumps.push_back(std::move(dump));
        }
        return result;
    }

    fs::path base_;
};

TEST_F(DeviceRunnerTest, SettingsEditsReachTheDockBeforeTheNextHomeLine) {
    // The this-> is needed because the new variable has the method's name and would hide it in its
    // own initialiser.
    auto run = this->run(std::string(kFirstRunDone) + R"(home: boot
home: dump
settings: open
settings: tap Carousel Settings
settings: tap Carousel Type
settings: tap Linear
home: dump
settings: back
settings: switch Dock Wraps? off
home: dump
settings: dump
)");
    ASSERT_EQ(run.exitCode, 0) << run.errors;
    EXPECT_NE(run.errors.find("no session bus is running: started a private one"), std::string::npos) << run.errors;
    EXPECT_EQ(run.errors.find("dbus-daemon["), std::string::npos) << "the private bus's own noise: " << run.errors;
    // The exact order is asserted because the indexes below rest on it: 0 is before any edit, 1
    // after the type was tapped, 2 after the switch, and 3 is the Settings application.
    ASSERT_EQ(run.roles, (std::vector<std::string>{"home", "home", "home", "settings"}));
    const auto& before = run.dumps[0]["dock"];
    const auto& afterType = run.dumps[1]["dock"];
    // The starting type must differ from 0, or the 0 expected after tapping Linear would prove
    // nothing.
    EXPECT_NE(before["type"], 0);
    EXPECT_EQ(afterType["type"], 0) << "the home screen dumped before it heard the new carousel type";
    EXPECT_EQ(before["wraps"], true);
    EXPECT_EQ(run.dumps[2]["dock"]["wraps"], false) << "the home screen dumped before it heard the switch";
    // The runner's own sync posts stay out of what the Settings application reports.
    const auto& posted = run.dumps[3]["notifications"];
    // This is an assertion because posted[0] is read next. The two edits, type and switch, account
    // for the minimum of two.
    ASSERT_GE(posted.size(), 2u);
    EXPECT_EQ(posted[0], "OrreryCarouselChangeNotification");
    for (const auto& name : posted) EXPECT_FALSE(name.get<std::string>().starts_with("OrreryDeviceSync")) << name;
}

TEST_F(DeviceRunnerTest, RespringFromSettingsRestartsTheHomeScreenWithTheCarousel) {
    // This script leaves out kFirstRunDone on purpose: the device has had no first run, so the
    // first home screen must come up without the carousel and only the one after the respring may
    // have it.
    auto run = this->run(R"(settings: boot
home: boot
home: dump
settings: write kListValue -string 7
settings: open
settings: tap Respring
home: dump
settings: dump
)");
    ASSERT_EQ(run.exitCode, 0) << run.errors;
    auto home = run.of("home");
    ASSERT_EQ(home.size(), 2u);
    // A dump with no dock at all also passes. The null check comes first, so inDock is looked up
    // only in a dock that exists.
    EXPECT_TRUE(home[0]["dock"].is_null() || !home[0]["dock"]["inDock"]) << "the first home screen put the carousel in";
    EXPECT_TRUE(home[1]["dock"]["inDock"]) << "the new home screen has no carousel";
    // The value was written as the string 7, yet the dock must report the number 7.
    EXPECT_EQ(home[1]["dock"]["type"], 7);
    EXPECT_EQ(run.of("settings")[0]["resprings"], 1);
    EXPECT_NE(run.errors.find("asked for a respring"), std::string::npos) << run.errors;
}

// The device's notifications are named after its root, whatever bytes the
// folder's name holds: blanks, "%", bytes that are not UTF-8.
TEST_F(DeviceRunnerTest, ADeviceRootWithAnyNameInItsName) {
    for (const char* root : {"my device 100%", "device \xff\xfe"}) {
        SCOPED_TRACE(root);
        auto run = this->run(std::string(kFirstRunDone) + R"(home: boot
settings: open
settings: tap Carousel Settings
settings: switch Dock Wraps? off
home: dump
settings: open
settings: tap Respring
home: dump
)",
                             root);
        ASSERT_EQ(run.exitCode, 0) << run.errors;
        // The first dump precedes the respring and is checked below. The second only has to exist,
        // which shows that the home screen came back and still answered under this root's name.
        ASSERT_EQ(run.dumps.size(), 2u);
        EXPECT_EQ(run.dumps[0]["dock"]["wraps"], false);
    }
}

TEST_F(DeviceRunnerTest, EditsBeforeTheHomeScreenBootsAreReadAtBoot) {
    // No home screen is running during the edit, so no notification can reach one. The value can
    // only come from what the Settings application stored.
    auto run = this->run(std::string(kFirstRunDone) + R"(settings: open
settings: tap Carousel Settings
settings: switch Remove Icon Labels on
home: boot
home: dump
)");
    ASSERT_EQ(run.exitCode, 0) << run.errors;
    ASSERT_EQ(run.dumps.size(), 1u);
    EXPECT_EQ(run.dumps[0]["settings"]["removeLabels"], true);
}

// Bad lines stop the run with status 2 and the scenario's own line number,
// whichever side finds the fault.
TEST_F(DeviceRunnerTest, BadLinesNameTheirLine) {
    struct Case {
        std::string script;
        const char* message;
    } cases[] = {
        {"home: boot\n\n# a comment\nboot\n", "orrery-device: line 4: a line starts with \"home:\" or \"settings:\""},
        {std::string(1 << 20, 'x') + "\n", "... (cut; the message is 1048654 bytes long)"},
        {"home: post Orrery\xff\xfeName\n", "orrery-device: line 1: byte 18 (0xFF) is not UTF-8"},
        {"home: boot\nhome: spin 3\n", "orrery-device: line 2: home: unknown command"},
        {"settings: boot\nsettings: switch Nothing maybe\n", "orrery-device: line 2: settings: "},
        {"home: boot\nsettings: boot\nhome: alert Dismiss\nhome: alert Dismiss\n",
         "orrery-device: line 4: home: no alert is showing"},
        {"settings: boot\nsettings: open\nsettings: tap No Such Row\n", "orrery-device: line 3: settings: "},
    };
    for (const auto& c : cases) {
        // One script is a megabyte long, so the trace and the quoted errors are cut to keep a
        // failure readable.
        SCOPED_TRACE(c.script.substr(0, 100));
        auto run = this->run(c.script);
        EXPECT_EQ(run.exitCode, 2) << run.errors.substr(0, 1000);
        EXPECT_NE(run.errors.find(c.message), std::string::npos) << run.errors.substr(0, 1000);
        // The cases share one root path. Removing it gives the next script a new device instead of
        // the files of the one before.
        fs::remove_all(base_ / "root");
    }
}

// A failing device stops the run with status 1, said under the scenario's line.
TEST_F(DeviceRunnerTest, AFailureNamesItsLineAndStopsTheRun) {
    auto run = this->run("home: boot\nhome: wait-for OrreryNeverPostedNotification 0.2\nhome: dump\n");
    EXPECT_EQ(run.exitCode, 1) << run.errors;
    EXPECT_NE(run.errors.find("orrery-device: line 2: home: no \"OrreryNeverPostedNotification\" notification arrived "
                              "within 0.2 seconds"),
              std::string::npos)
        << run.errors;
    EXPECT_TRUE(run.dumps.empty()) << "the run went on after the failure";
}

// Under load the home screen may still be ending its last line when the
// Settings application asks for the respring; twenty devices at once, each
// respringing three times, make that moment likely. Each run must hear every
// respring, however late or early it comes.
TEST_F(DeviceRunnerTest, TwentyDevicesRespringAtOnce) {
    std::string script = std::string(kFirstRunDone) + "home: boot\n";
    for (int respring = 0; respring < 3; ++respring) script += "settings: open\nsettings: tap Respring\nhome: dump\n";
    // All the devices read this one script, while each has its own folder for its root, output and
    // errors.
    std::ofstream(base_ / "script.txt") << script;
    constexpr int kDevices = 20;
    std::vector<pid_t> runs;
    for (int device = 0; device < kDevices; ++device) {
        fs::path dir = base_ / ("device" + std::to_string(device));
        fs::create_directories(dir);
        pid_t pid = fork();
        ASSERT_GE(pid, 0);
        // The child redirects its streams before execl, and the runner inherits them. If execl
        // fails, _exit leaves at once without running the parent's test code or clean-up a second
        // time, and 127 fails the status check below.
        if (pid == 0) {
            unsetenv("DBUS_SESSION_BUS_ADDRESS");
            freopen((dir / "out.txt").c_str(), "w", stdout);
            freopen((dir / "err.txt").c_str(), "w", stderr);
            execl(ORRERY_DEVICE, ORRERY_DEVICE, "--root", (dir / "root").c_str(), "--script",
                  (base_ / "script.txt").c_str(), static_cast<char*>(nullptr));
            _exit(127);
        }
        runs.push_back(pid);
    }
    // Waiting starts only after all twenty have been forked. A wait inside the first loop would
    // run them one after another and take away the load this test needs.
    for (int device = 0; device < kDevices; ++device) {
        int status = 0;
        waitpid(runs[device], &status, 0);
        fs::path dir = base_ / ("device" + std::to_string(device));
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "device " << device << ":\n" << readFile(dir / "err.txt");
        std::istringstream dumps(readFile(dir / "out.txt"));
        int homeDumps = 0;
        // Each match adds 1. The script dumps the home screen once per respring, so three lines
        // mean that no round was lost.
        for (std::string line; std::getline(dumps, line);) homeDumps += line.starts_with("home: ");
        EXPECT_EQ(homeDumps, 3) << "device " << device;
    }
}

// The private bus's daemon is heard only when it does not start.
TEST_F(DeviceRunnerTest, ADaemonThatDoesNotStartIsQuoted) {
    fs::create_directories(base_ / "bin");
    std::ofstream(base_ / "bin" / "dbus-daemon") << "#!/bin/sh\necho 'cannot listen on any address' >&2\nexit 1\n";
    fs::permissions(base_ / "bin" / "dbus-daemon", fs::perms::owner_all);
    std::ofstream(base_ / "script.txt") << "home: boot\n";
    std::string command = "env -u DBUS_SESSION_BUS_ADDRESS PATH=" + (base_ / "bin").string() + ":$PATH " +
                          ORRERY_DEVICE + " --root " + (base_ / "root").string() + " --script " +
                          (base_ / "script.txt").string() + " 2>" + (base_ / "err.txt").string();
    int status = std::system(command.c_str());
    EXPECT_EQ(WEXITSTATUS(status), 1);
    std::string errors = readFile(base_ / "err.txt");
    EXPECT_NE(errors.find("dbus-daemon did not start one (scripts/setup.sh installs it); it said: cannot listen on any "
                          "address"),
              std::string::npos)
        << errors;
}

// A whole dump holds the settings file, which may be large: the runner asks
// each simulator for one only where the scenario does (simulators that log
// what they are sent stand in for both).
TEST_F(DeviceRunnerTest, AWholeDumpIsAskedForOnlyWhereTheScenarioAsksForOne) {
    for (const char* role : {"home", "settings"}) {
        const fs::path fake = base_ / (std::string(role) + "-sim");
        // The script logs every line it is sent and answers two kinds. A status request ends in
        // "dump status" and a whole dump in "dump", so no line matches both patterns. IFS= and -r
        // keep blanks and backslashes as they were sent.
        std::ofstream(fake) << "#!/bin/sh\nwhile IFS= read -r line; do\n  echo \"$line\" >>" +
                                   (base_ / (std::string(role) + ".log")).string() +
                                   "\n  case \"$line\" in\n    *'dump status') echo '{\"homeScreen\":true,\"resprings\":0}' ;;\n"
                                   "    *dump) echo '{\"whole\":true}' ;;\n  esac\ndone\n";
        fs::permissions(fake, fs::perms::owner_all);
    }
    std::string script = "home: boot\nsettings: boot\n";
    for (int k = 0; k < 5; ++k) script += "settings: write key" + std::to_string(k) + " -int 1\n";
    script += "settings: dump\nhome: dump\n";
    std::ofstream(base_ / "script.txt") << script;
    const std::string command = "env -u DBUS_SESSION_BUS_ADDRESS " + std::string(ORRERY_DEVICE) + " --root " +
                                (base_ / "root").string() + " --springboard-sim " + (base_ / "home-sim").string() +
                                " --settings-sim " + (base_ / "settings-sim").string() + " --script " +
                                (base_ / "script.txt").string() + " >" + (base_ / "out.txt").string() + " 2>" +
                                (base_ / "err.txt").string();
    ASSERT_EQ(std::system(command.c_str()), 0) << readFile(base_ / "err.txt");
    // The simulators print bare JSON, so the role in front comes from the runner. The order is the
    // scenario's, settings first.
    EXPECT_EQ(readFile(base_ / "out.txt"), "settings: {\"whole\":true}\nhome: {\"whole\":true}\n");
    for (const char* role : {"home", "settings"}) {
        std::istringstream sent(readFile(base_ / (std::string(role) + ".log")));
        int wholeDumps = 0, lines = 0;
        // Leading blanks are dropped before comparing. Only a bare "dump" counts, so "dump status"
        // does not.
        for (std::string line; std::getline(sent, line); ++lines)
            wholeDumps += line.substr(line.find_first_not_of(' ')) == "dump";
        EXPECT_EQ(wholeDumps, 1) << role;
        // The scenario has just two lines for the home screen, boot and dump. A third in its log
        // shows that the runner also sent lines of its own, and that none of those was a whole
        // dump.
        EXPECT_GT(lines, 2) << role;
    }
}

TEST_F(DeviceRunnerTest, HelpAndMissingOptions) {
    EXPECT_EQ(std::system((std::string(ORRERY_DEVICE) + " --help >/dev/null").c_str()), 0);
    // No --root is given, and the script is an empty standard input, so the status cannot come
    // from a bad scenario line.
    int status = std::system((std::string(ORRERY_DEVICE) + " --script - </dev/null 2>/dev/null").c_str());
    EXPECT_EQ(WEXITSTATUS(status), 2);
}

}  // namespace
