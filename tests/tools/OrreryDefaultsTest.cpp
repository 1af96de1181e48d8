// Runs the built orrery-defaults against a temporary device root.
#include "contract/SettingsFile.h"
#include "contract/SettingsKeys.h"
#include "platform/foundation/DeviceFiles.h"
#include "platform/foundation/Notifications.h"
#include "platform/foundation/RunLoop.h"
#include "tests/contract/RacingWriter.h"

#include "ProgramRun.h"

#include <gtest/gtest.h>

#include <sys/mount.h>

#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

using namespace toolstest;

// Drives the built program as a separate process and checks its exit status, its output and the
// settings file it leaves behind. Each case gets a fresh scratch directory, and this process and
// the program are given the same device root inside it, so contract::readSettings here reads the
// file the program wrote. Cases that need a mount namespace or a session bus start the test binary
// again under a wrapper and do their checks in that child, while the parent only looks at the
// child's exit status. Removing the scratch directory at the end keeps cases independent of each
// other.
class OrreryDefaults : public testing::Test {
protected:
    // mkdtemp replaces the X's inside pattern, so the string holds the real directory name
    // afterwards. The device root has to be set before hostPath is asked, because the settings
    // path is resolved below it. root_ is only named here; the directory itself is not created.
    void SetUp() override {
        std::string pattern = (std::filesystem::temp_directory_path() / "orrery-defaults-XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        scratch_ = pattern;
        root_ = scratch_ / "root";
        foundation::setDeviceRoot(root_);
        settingsPath_ = *foundation::hostPath(contract::settingsFilePath());
    }
    void TearDown() override { std::filesystem::remove_all(scratch_); }

    // Puts --root and the directory in front of the given words, so tool({"read"}) runs the
    // program with --root, root_ and read. A case that passes only {"--root"} therefore gives the
    // option a second time, now without a value.
    Outcome tool(std::vector<std::string> args, const std::vector<std::string>& environment = {}) {
        args.insert(args.begin(), {"--root", root_.string()});
        return runProgram(ORRERY_DEFAULTS_PATH, args, scratch_, environment);
    }

    // The tool run by a user whom file modes bind (root reads every file).
    Outcome toolAsUnprivilegedUser(std::vector<std::string> args) {
        // File modes already bind a user other than root, so the program can be run directly.
        if (geteuid() != 0) return tool(std::move(args));
        const auto enter = std::filesystem::perms::others_read | std::filesystem::perms::others_exec;
        // mkdtemp opens the directory to its owner alone. The other user must be able to pass
        // through each folder down to the settings file, or the error would come from a folder and
        // not from the mode under test.
        std::filesystem::permissions(scratch_, enter, std::filesystem::perm_options::add);
        // Walks upwards from the settings folder and stops at scratch_, which was opened just
        // above. The walk ends only because settingsPath_ lies below scratch_.
        for (auto dir = settingsPath_.parent_path(); dir != scratch_; dir = dir.parent_path())
            std::filesystem::permissions(dir, enter, std::filesystem::perm_options::add);
        // Changing the group and dropping the supplementary groups matters as much as changing the
        // user: the process is then neither owner nor group member of files root made, so the
        // "others" bits decide.
        args.insert(args.begin(), {"--reuid=65534", "--regid=65534", "--clear-groups", ORRERY_DEFAULTS_PATH, "--root",
                                   root_.string()});
        return runProgram("setpriv", args, scratch_);
    }

    // Runs this test case again in a child that `wrapper` starts, with the
    // variable `marker` set; true in that child, where the case goes on.
    bool inChildUnder(std::vector<std::string> wrapper, const char* marker) {
        // The child inherits the marker through its environment, which stops it from starting a
        // further child of its own.
        if (std::getenv(marker)) return true;
        const testing::TestInfo* test = testing::UnitTest::GetInstance()->current_test_info();
        const std::string program = wrapper.front();
        wrapper.erase(wrapper.begin());
        // The wrapper's own arguments come first, then this binary and a filter for the one
        // running case. {"unshare", "-rm"} becomes unshare -rm, the test binary and
        // --gtest_filter=OrreryDefaults.<case>. The child goes through SetUp itself and so works
        // in a scratch directory of its own.
        wrapper.push_back(std::filesystem::read_symlink("/proc/self/exe").string());
        wrapper.push_back(std::string("--gtest_filter=") + test->test_suite_name() + "." + test->name());
        const Outcome child = runProgram(program, wrapper, scratch_, {std::string(marker) + "=1"});
        // A failed expectation in the child reaches the parent only as a nonzero exit status, so
        // the child's output is attached to say what failed.
        EXPECT_EQ(child.exitStatus, 0) << child.out << child.err;
        // Tells the caller to return at once, as the body of the case has already run in the
        // child.
        return false;
    }

    // Stores bytes the program itself would not write. The folders are created here because no
    // earlier write may have made them, and opening the stream replaces any previous content.
    void writeSettingsBytes(const std::string& bytes) {
        std::filesystem::create_directories(settingsPath_.parent_path());
        std::ofstream(settingsPath_, std::ios::binary) << bytes;
    }

    // root_ is a direct child of scratch_, and settingsPath_ lies below root_. Files that cases
    // put straight into scratch_ are therefore outside the device root.
    std::filesystem::path scratch_, root_, settingsPath_;
};

TEST_F(OrreryDefaults, WritesEveryTypeAndReadsItBack) {
    // The write words follow the write command, stored is the typed value expected in the file,
    // and shown is text to look for in what read prints. For example "maxVisIcons-landscape -int
    // +9" must store the integer 9 and print "9". Lists print as several lines of markup, so a
    // part of the output is matched and not the whole.
    const struct {
        std::vector<std::string> write;
        foundation::PlistValue stored;
        std::string shown;
    } cases[] = {
        {{"kListValue", "-string", "5"}, foundation::PlistValue("5"), "5\n"},
        {{"maxVisIcons-portrait", "-int", "12"}, foundation::PlistValue(12), "12\n"},
        {{"maxVisIcons-landscape", "-int", "+9"}, foundation::PlistValue(9), "9\n"},
        {{"currentEditOrientation", "-integer", "1"}, foundation::PlistValue(1), "1\n"},
        {{"dockRadius-portrait", "-float", "300"}, foundation::PlistValue(300.0), "300.0\n"},
        {{"tilt-landscape", "-float", "0.8999999761581421"}, foundation::PlistValue(0.8999999761581421),
         "0.8999999761581421\n"},
        {{"scrollSpeed", "-real", "2.5"}, foundation::PlistValue(2.5), "2.5\n"},
        {{"wraps", "-bool", "NO"}, foundation::PlistValue(false), "false\n"},
        {{"bouncing", "-bool", "yes"}, foundation::PlistValue(true), "true\n"},
        {{"showBackface", "-boolean", "true"}, foundation::PlistValue(true), "true\n"},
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
        // Reading the file in this process checks the stored value apart from the program's own
        // read command, which is tried next.
        const auto settings = contract::readSettings();
        ASSERT_TRUE(settings);
        EXPECT_EQ(settings->at(key), c.stored) << key;

        const Outcome read = tool({"read", key});
        EXPECT_EQ(read.exitStatus, 0) << read.err;
        EXPECT_NE(read.out.find(c.shown), std::string::npos) << key << ": " << read.out;
    }
    // The cases all write to the same file, so a read without a key must still show the one
    // written last.
    const Outcome whole = tool({"read"});
    EXPECT_EQ(whole.exitStatus, 0);
    EXPECT_NE(whole.out.find("<key>enabledLongHold</key>"), std::string::npos) << whole.out;
}

TEST_F(OrreryDefaults, DeleteRemovesOnlyThatKey) {
    ASSERT_EQ(tool({"write", "wraps", "-bool", "true"}).exitStatus, 0);
    // The key table does not know this key, so writing it takes --force. Deleting the other key
    // must still leave it alone.
    ASSERT_EQ(tool({"write", "someoneElsesKey", "-string", "kept", "--force"}).exitStatus, 0);
    ASSERT_EQ(tool({"delete", "wraps"}).exitStatus, 0);
    // Comparing the whole dictionary checks both halves at once: wraps is gone and the unknown key
    // keeps its value.
    EXPECT_EQ(contract::readSettings(), (foundation::PlistDict{{"someoneElsesKey", foundation::PlistValue("kept")}}));
    EXPECT_NE(tool({"read", "wraps"}).exitStatus, 0);
}

// Each delete runs under the writers' lock: what another process writes
// between the tool's read and its write is kept.
TEST_F(OrreryDefaults, DeletesLoseNothingAnotherProcessWritesMeanwhile) {
    constexpr int kKeys = 100;
    // The keys to be deleted must be in the file before the other writer starts, since each delete
    // below is expected to find its key and succeed.
    ASSERT_TRUE(contract::replaceSettings(RacingWriter::doomedKeys(kKeys)));
    RacingWriter other(kKeys);
    for (int k = 0; k < kKeys; ++k) EXPECT_EQ(tool({"delete", RacingWriter::doomedKey(k)}).exitStatus, 0);
    EXPECT_EQ(other.lostKeys(), 0) << "keys lost of " << kKeys;
    // All 100 keys stored at the start have been deleted by now, so the 100 that remain must be
    // the other writer's. A delete undone by a race would push the count up, and a lost write
    // would bring it down.
    EXPECT_EQ(contract::readSettings()->size(), std::size_t(kKeys));
}

TEST_F(OrreryDefaults, EffectiveAppliesTheNoFileAndMissingKeyRules) {
    // Nothing has been written in this case yet, so the command meets no settings file at all.
    const Outcome noFile = tool({"effective"});
    ASSERT_EQ(noFile.exitStatus, 0) << noFile.err;
    // A comma closes some of the expected texts so that the number has to end there: "0.85," does
    // not match 0.8500000238418579.
    for (const char* expected : {"\"kListValue\": 3", "\"dockRadius-portrait\": 96.0", "\"wraps\": true",
                                 "\"decelerationRate\": 0.85,", "\"GlowColor\": null",
                                 "\"iconSpacing-landscape\": 1.4,", "\"maxVisIcons-landscape\": 8"})
        EXPECT_NE(noFile.out.find(expected), std::string::npos) << expected << " in " << noFile.out;

    // One stored key is enough to switch the absent ones from their no-file values to their
    // missing-key values: the portrait dock radius goes from 96.0 to 5.0, and the glow colour from
    // null to components. The stored perspective of 0.01 itself is reported as -0.01.
    ASSERT_EQ(tool({"write", "perspective", "-float", "0.01"}).exitStatus, 0);
    // A text under a key that takes a number needs --force to be stored, yet the effective value
    // must still come out as the number 12.
    ASSERT_EQ(tool({"write", "maxVisIcons-landscape", "-string", "12", "--force"}).exitStatus, 0);
    const Outcome withFile = tool({"effective"});
    ASSERT_EQ(withFile.exitStatus, 0) << withFile.err;
    for (const char* expected : {"\"dockRadius-portrait\": 5.0", "\"perspective\": -0.01,",
                                 "\"maxVisIcons-landscape\": 12", "\"red\": 0.0", "\"alpha\": 1.0"})
        EXPECT_NE(withFile.out.find(expected), std::string::npos) << expected << " in " << withFile.out;
}

TEST_F(OrreryDefaults, ReadShowsTheStoredRealExactly) {
    // A double the file holds is not rounded to single precision by read.
    ASSERT_EQ(tool({"write", "tilt-portrait", "-float", "0.8500000238418579"}).exitStatus, 0);
    // This is the single-precision value nearest 0.85, written out as a double. Output rounded to
    // single precision would shorten it to 0.85 and hide what the file holds.
    EXPECT_EQ(tool({"read", "tilt-portrait"}).out, "0.8500000238418579\n");
    ASSERT_EQ(tool({"write", "tilt-portrait", "-float", "0.3"}).exitStatus, 0);
    EXPECT_EQ(tool({"read", "tilt-portrait"}).out, "0.3\n");
    // As a single-precision number widened to double, 0.3 would print as 0.30000001192092896. The
    // comma after 0.3 in the expected text rules that form out.
    EXPECT_NE(tool({"effective"}).out.find("\"tilt-portrait\": 0.3,"), std::string::npos) << "0.3 in single precision";
}

TEST_F(OrreryDefaults, EveryOutputEndsWithExactlyOneNewline) {
    // The three writes give read a list, a real and a text to print, so that each kind of value is
    // checked for its line ending.
    ASSERT_EQ(tool({"write", "enabledApps", "-array", "a", "b"}).exitStatus, 0);
    ASSERT_EQ(tool({"write", "tilt-portrait", "-float", "0.5"}).exitStatus, 0);
    ASSERT_EQ(tool({"write", "kListValue", "-string", "2"}).exitStatus, 0);
    const std::vector<std::vector<std::string>> commands{
        {"read"}, {"read", "enabledApps"}, {"read", "tilt-portrait"}, {"read", "kListValue"}, {"keys"},
        {"describe", "enabledApps"}, {"effective"}, {"--help"}, {"--version"},
    };
    for (const auto& args : commands) {
        const Outcome outcome = tool(args);
        ASSERT_EQ(outcome.exitStatus, 0) << args[0] << outcome.err;
        ASSERT_FALSE(outcome.out.empty()) << args[0];
        EXPECT_TRUE(outcome.out.ends_with("\n") && !outcome.out.ends_with("\n\n"))
            << args[0] << (args.size() > 1 ? " " + args[1] : "") << ": " << outcome.out;
    }
}

TEST_F(OrreryDefaults, BadInputFailsAndLeavesTheFileByteIdentical) {
    ASSERT_EQ(tool({"write", "tilt-portrait", "-float", "0.5"}).exitStatus, 0);
    // The raw bytes are kept, not the parsed dictionary, so that even a rewrite with equal content
    // but different formatting would be noticed.
    const std::string before = slurp(settingsPath_);
    // Several entries are nearly valid: a comma as decimal sign, a leading space, two signs, or a
    // digit string followed by a letter. The integer of twenty nines is larger than 64 bits can
    // hold and must be refused, not wrapped or cut down. The last two entries give --root a second
    // time, with no value and with an empty one.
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
        {"write", "maxVisIcons-portrait", "-integer", "x"},
        {"write", "tilt-portrait", "-real", "1,5"},
        {"write", "wraps", "-boolean", "maybe"},
        {"write", "maxVisIcons-portrait", "-int", " 3"},
        {"write", "maxVisIcons-portrait", "-int", "99999999999999999999"},
        {"write", "wraps", "-bool", "maybe"},
        {"write", "enabledLongHold", "-int-array", "0", "two"},
        {"delete"},
        {"delete", "notThere"},
        {"read", "a", "b"},
        {"effective", "extra"},
        {"keys", "extra"},
        {"describe"},
        {"describe", "notAKey"},
        {"export", "a", "b"},
        {"import", "a", "b"},
        {"monitor", "extra"},
        {"--root"},
        {"--root="},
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
    // A well-formed property list whose top level is a list, while settings must be a dictionary.
    const std::string garbage = "<plist><array><string>not a dictionary</string></array></plist>";
    writeSettingsBytes(garbage);
    // The first element spells out its type because the loop's element type is deduced from it;
    // the braced lists after it have no type of their own.
    for (const std::vector<std::string>& args : {std::vector<std::string>{"write", "wraps", "-bool", "1"},
                                                 {"delete", "wraps"}, {"read"}, {"read", "wraps"}}) {
        const Outcome outcome = tool(args);
        EXPECT_EQ(outcome.exitStatus, 1) << args[0];
        EXPECT_NE(outcome.err.find("cannot read"), std::string::npos) << outcome.err;
    }
    // Even the write and the delete must leave the unreadable content in place and not start over
    // with an empty dictionary.
    EXPECT_EQ(slurp(settingsPath_), garbage);
    // The dock meets the same file and takes its no-file values.
    EXPECT_NE(tool({"effective"}).out.find("\"dockRadius-portrait\": 96.0"), std::string::npos);
}

TEST_F(OrreryDefaults, NotifyWithoutASessionBusWritesAndWarnsOnce) {
    // A write or delete concerns one key and names that key's notification. An import announces
    // several, and its warning must cover them together.
    const struct {
        std::vector<std::string> command;
        const char* named;
    } cases[] = {
        {{"write", "wraps", "-bool", "false", "--notify"}, "OrreryDockChangedNotification reached"},
        {{"delete", "wraps", "--notify"}, "OrreryDockChangedNotification reached"},
        {{"import", "--notify"}, "and the others reached"},
    };
    ASSERT_EQ(tool({"write", "wraps", "-bool", "true"}).exitStatus, 0);
    // Saves wraps as true in the exchange file. The cases then set it to false, delete it and
    // import it, so their order matters for the final check.
    ASSERT_EQ(tool({"export"}).exitStatus, 0);
    for (const auto& c : cases) {
        // The address names a socket that does not exist, so connecting fails even on a machine
        // that has a session bus.
        const Outcome outcome = tool(c.command, {"DBUS_SESSION_BUS_ADDRESS=unix:path=/nonexistent"});
        EXPECT_EQ(outcome.exitStatus, 0) << c.command[0] << ": " << outcome.err;
        // Position 0 means the warning is the very first thing on the error stream.
        EXPECT_EQ(outcome.err.find("orrery-defaults: warning: the settings file was written"), 0u) << outcome.err;
        EXPECT_NE(outcome.err.find(c.named), std::string::npos) << outcome.err;
        EXPECT_EQ(std::count(outcome.err.begin(), outcome.err.end(), '\n'), 1) << "said once: " << outcome.err;
    }
    EXPECT_EQ(contract::readSettings(), (foundation::PlistDict{{"wraps", foundation::PlistValue(true)}}))
        << "the import after the delete brought the exported file back";
}

TEST_F(OrreryDefaults, HelpDescribesTheCommands) {
    // Run without --root, as help must work before any device root is given.
    const Outcome help = runProgram(ORRERY_DEFAULTS_PATH, {"--help"}, scratch_);
    EXPECT_EQ(help.exitStatus, 0);
    for (const char* word : {"read", "write", "delete", "effective", "keys", "describe", "export", "import",
                             "monitor", "--force", "--notify", "-int-array", "-integer", "-real", "-boolean",
                             "--root=DIR", "ORRERY_ROOT"})
        EXPECT_NE(help.out.find(word), std::string::npos) << word;
}

TEST_F(OrreryDefaults, ABadArgumentGetsTheUsageLineNotTheWholeHelp) {
    const Outcome bad = tool({"frobnicate"});
    EXPECT_EQ(bad.exitStatus, 2);
    EXPECT_EQ(bad.err.find("orrery-defaults: unknown command \"frobnicate\"\nusage: orrery-defaults "), 0u) << bad.err;
    EXPECT_EQ(bad.err.find("commands:"), std::string::npos) << bad.err;
    // Allows the error line and a usage text of up to two lines; the full help would not fit.
    EXPECT_LT(std::count(bad.err.begin(), bad.err.end(), '\n'), 4) << bad.err;
}

TEST_F(OrreryDefaults, VersionAndRootInOneWord) {
    const Outcome version = runProgram(ORRERY_DEFAULTS_PATH, {"--version"}, scratch_);
    EXPECT_EQ(version.exitStatus, 0);
    EXPECT_EQ(version.out.rfind("orrery-defaults ", 0), 0u) << version.out;

    // tool passes --root as two words, so this call is made directly to try the joined form.
    // readSettings below finds the value only if both forms lead to the same directory.
    const Outcome written =
        runProgram(ORRERY_DEFAULTS_PATH, {"--root=" + root_.string(), "write", "wraps", "-bool", "no"}, scratch_);
    ASSERT_EQ(written.exitStatus, 0) << written.err;
    EXPECT_EQ(contract::readSettings(), (foundation::PlistDict{{"wraps", foundation::PlistValue(false)}}));
}

TEST_F(OrreryDefaults, WritesThatDoNotFitTheKeyTableAreRefusedUnlessForced) {
    ASSERT_EQ(tool({"write", "tilt-portrait", "-float", "0.5"}).exitStatus, 0);
    const std::string before = slurp(settingsPath_);
    // Each command is well formed and fails only against the key table: an unknown name, a wrong
    // kind or a value out of range. kListValue with -int 5 is refused although 5 is a valid code,
    // because the code must be stored as text. The unknown name tilt gets two suggestions, the
    // names that add an orientation to it.
    const struct {
        std::vector<std::string> write;
        std::string says;
    } cases[] = {
        {{"tilt", "-float", "0.5"}, "no settings key \"tilt\"; did you mean tilt-portrait or tilt-landscape?"},
        {{"someoneElsesKey", "-string", "x"}, "no settings key \"someoneElsesKey\""},
        {{"kListValue", "-int", "5"}, "kListValue takes a text holding a decimal code from 0 to 10"},
        {{"kListValue", "-string", "11"}, "11 is out of range"},
        {{"scrollAnimation", "-string", "6"}, "scrollAnimation takes a text holding a decimal code from 0 to 5"},
        {{"enabledLongHold", "-int-array", "0", "5"}, "each from 0 to 4; 5 is out of range"},
        {{"enabledApps", "-int-array", "1"}, "enabledApps takes a list of texts"},
        {{"GlowColor", "-string", "red"}, "GlowColor takes a colour text"},
        {{"wraps", "-int", "1"}, "wraps takes a boolean"},
        {{"decelerationRate", "-float", "1.5"}, "decelerationRate takes a real from 0 to 1; 1.5 is out of range"},
        {{"perspective", "-float", "0.02"}, "from 0.002 to 0.01"},
        {{"scrollSpeed", "-float", "0.25"}, "from 0.5 to 3"},
        {{"dockRadius-landscape", "-float", "96"}, "from 200 to 700"},
        {{"iconScale-portrait", "-float", "2"}, "from 0.5 to 1.5"},
        {{"iconSpacing-landscape", "-float", "-1"}, "from 0 to 3"},
        {{"maxVisIcons-portrait", "-int", "21"}, "from 2 to 20"},
        {{"maxVisIcons-portrait", "-string", "12"}, "takes an integer or real"},
        {{"currentEditOrientation", "-int", "2"}, "from 0 to 1"},
    };
    // All refusals are tried before anything is forced, because before describes the file only
    // until the first forced write.
    for (const auto& c : cases) {
        std::vector<std::string> args{"write"};
        args.insert(args.end(), c.write.begin(), c.write.end());
        const Outcome refused = tool(args);
        EXPECT_EQ(refused.exitStatus, 2) << c.write[0];
        EXPECT_NE(refused.err.find(c.says), std::string::npos) << c.write[0] << ": " << refused.err;
        // The refusal must also tell the user how to override it.
        EXPECT_NE(refused.err.find("--force"), std::string::npos) << refused.err;
        EXPECT_EQ(slurp(settingsPath_), before) << c.write[0];
    }
    // The same commands now go through. Some keys occur more than once and the later value
    // replaces the earlier, so only the key's presence is checked.
    for (const auto& c : cases) {
        std::vector<std::string> args{"write"};
        args.insert(args.end(), c.write.begin(), c.write.end());
        args.push_back("--force");
        const Outcome forced = tool(args);
        EXPECT_EQ(forced.exitStatus, 0) << c.write[0] << ": " << forced.err;
        EXPECT_TRUE(contract::readSettings()->contains(c.write[0])) << c.write[0];
    }
}

TEST_F(OrreryDefaults, KeysListTheTableAndDescribeTellsTypeRangeNotificationAndDefaults) {
    const Outcome keys = tool({"keys"});
    ASSERT_EQ(keys.exitStatus, 0);
    std::string expected;
    // The expected list comes from the same table the program is built on, in table order, so a
    // newly added key needs no change here.
    for (const auto& entry : contract::settingsKeys()) expected += entry.key + "\n";
    EXPECT_EQ(keys.out, expected);

    // The fragments include their padding and newlines, so the column layout is checked as well as
    // the content. Codes continue under the first one, with their numbers aligned to the right.
    const struct {
        const char* key;
        std::vector<std::string> lines;
    } cases[] = {
        {"tilt-landscape",
         {"tilt-landscape: tilt of the cover-flow types\n", "  type          real\n", "  range         0 to 1\n",
          "  notification  OrreryDockChangedNotification\n",
          "  default       0.9 (dock, key missing), 0.9 (dock, no settings file), "
          "0.9 (settings page)\n",
          "  first run     not written\n", "  reset         0.9\n"}},
        {"kListValue",
         {"  type          text holding a decimal code\n", "  range         0 to 10\n",
          "  codes         0 Linear\n                1 Rotary\n", "               10 Inverted Time Machine\n",
          "  notification  OrreryCarouselChangeNotification\n", "  first run     \"3\"\n"}},
        {"enabledLongHold",
         {"  range         0 to 4 (each element)\n", "                4 running applications\n", "(settings page)",
          "[0]"}},
        {"returnToIcon", {"  notification  none\n", "  reset         not touched\n"}},
        {"enabledApps", {"  first run     [com.apple.mobilephone, com.apple.mobilemail"}},
    };
    for (const auto& c : cases) {
        const Outcome described = tool({"describe", c.key});
        ASSERT_EQ(described.exitStatus, 0) << described.err;
        for (const std::string& line : c.lines)
            EXPECT_NE(described.out.find(line), std::string::npos) << line << " in " << described.out;
    }
    // The table holds this name only with an orientation added, so the error must offer both full
    // names.
    const Outcome unknown = tool({"describe", "dockRadius"});
    EXPECT_EQ(unknown.exitStatus, 2);
    EXPECT_NE(unknown.err.find("did you mean dockRadius-portrait or dockRadius-landscape?"), std::string::npos)
        << unknown.err;
}

TEST_F(OrreryDefaults, ExportThenImportReplacesTheWholeDictionary) {
    ASSERT_EQ(tool({"write", "kListValue", "-string", "7"}).exitStatus, 0);
    // The exported file will contain a key outside the table, and the later import must accept it
    // without --force.
    ASSERT_EQ(tool({"write", "someoneElsesKey", "-string", "kept", "--force"}).exitStatus, 0);
    const auto exported = contract::readSettings();
    const auto exchange = scratch_ / "settings.ors";
    ASSERT_EQ(tool({"export", exchange.string()}).exitStatus, 0);
    // Parsing the exported bytes here shows that the file holds the complete dictionary, unknown
    // key included.
    EXPECT_EQ(foundation::parsePlistDict(slurp(exchange)), exported);

    // One key is added and another changed after the export. An import that merged would restore
    // kListValue but leave wraps behind.
    ASSERT_EQ(tool({"write", "wraps", "-bool", "false"}).exitStatus, 0);
    ASSERT_EQ(tool({"write", "kListValue", "-string", "2"}).exitStatus, 0);
    const Outcome imported = tool({"import", exchange.string()});
    ASSERT_EQ(imported.exitStatus, 0) << imported.err;
    EXPECT_EQ(contract::readSettings(), exported);  // wraps, absent from the file, is gone

    // Without a file name both go through the device's exchange file.
    ASSERT_EQ(tool({"export"}).exitStatus, 0);
    EXPECT_TRUE(std::filesystem::exists(root_ / "var/mobile/Library/OrrerySettings.ORS"));
    ASSERT_EQ(tool({"import"}).exitStatus, 0);
    EXPECT_EQ(contract::readSettings(), exported);
}

TEST_F(OrreryDefaults, ImportRefusesWhatIsNotASettingsDictionaryAndChangesNothing) {
    ASSERT_EQ(tool({"write", "kListValue", "-string", "7"}).exitStatus, 0);
    const std::string before = slurp(settingsPath_);
    const auto exchange = scratch_ / "exchange.plist";
    // The first three contents fail because no dictionary can be read from them. The last two are
    // proper dictionaries that break the key table, so their messages are the ones a refused write
    // gives.
    const struct {
        const char* name;
        std::string bytes;
        std::string says;
    } cases[] = {
        {"a list", "<plist><array><string>a</string></array></plist>", "not a property list with a dictionary"},
        {"garbage", "not a property list", "not a property list with a dictionary"},
        {"empty", "", "not a property list with a dictionary"},
        {"an out-of-range code", "<plist><dict><key>kListValue</key><string>12</string></dict></plist>",
         "kListValue takes a text holding a decimal code from 0 to 10"},
        {"a wrong kind", "<plist><dict><key>wraps</key><string>yes</string></dict></plist>", "wraps takes a boolean"},
    };
    for (const auto& c : cases) {
        // The same exchange file is used for each case, so it is truncated first to keep bytes of
        // the previous one out.
        std::ofstream(exchange, std::ios::binary | std::ios::trunc) << c.bytes;
        const Outcome refused = tool({"import", exchange.string()});
        EXPECT_NE(refused.exitStatus, 0) << c.name;
        EXPECT_NE(refused.err.find(c.says), std::string::npos) << c.name << ": " << refused.err;
        EXPECT_EQ(slurp(settingsPath_), before) << c.name;
    }
    // A path with no file and a path to a directory each have a message of their own, different
    // from the one for bad content.
    const Outcome missing = tool({"import", (scratch_ / "nothing-here").string()});
    EXPECT_EQ(missing.exitStatus, 1);
    EXPECT_NE(missing.err.find("no file at"), std::string::npos) << missing.err;
    const Outcome directory = tool({"import", scratch_.string()});
    EXPECT_NE(directory.err.find("not a regular file"), std::string::npos) << directory.err;
    EXPECT_EQ(slurp(settingsPath_), before);
    // A sparse file far past the bound is refused by its size, unread.
    std::ofstream(exchange, std::ios::binary | std::ios::trunc) << "<";
    // 64 shifted left by 30 is 68719476736 bytes, against a bound of 16777216. The cast makes the
    // shift happen in a wide type, since the result does not fit an int. Extending the file leaves
    // a hole, so hardly any disk space is used.
    std::filesystem::resize_file(exchange, std::uintmax_t(64) << 30);
    const Outcome huge = tool({"import", exchange.string()});
    EXPECT_EQ(huge.exitStatus, 1);
    EXPECT_NE(huge.err.find("larger than the 16777216 bytes a settings file may hold"), std::string::npos) << huge.err;
    EXPECT_EQ(slurp(settingsPath_), before);

    // Forced, the out-of-range value goes in; keys the dock does not know need no force.
    std::ofstream(exchange, std::ios::binary | std::ios::trunc)
        << "<plist><dict><key>kListValue</key><string>12</string><key>other</key><integer>1</integer></dict></plist>";
    // Without --force the import is still refused, on account of the code 12 alone.
    EXPECT_NE(tool({"import", exchange.string()}).exitStatus, 0);
    ASSERT_EQ(tool({"import", exchange.string(), "--force"}).exitStatus, 0);
    // The result equals the imported dictionary exactly, so the earlier value 7 has been replaced
    // and the unknown key has been taken over.
    EXPECT_EQ(contract::readSettings(), (foundation::PlistDict{{"kListValue", foundation::PlistValue("12")},
                                                               {"other", foundation::PlistValue(1)}}));
}

TEST_F(OrreryDefaults, APermissionErrorIsReportedAsOne) {
    ASSERT_EQ(tool({"write", "kListValue", "-string", "7"}).exitStatus, 0);
    const std::string before = slurp(settingsPath_);
    // Takes the owner's rights away too, so the file is closed both to an ordinary user running
    // the tests and to the user a root run switches to.
    std::filesystem::permissions(settingsPath_, std::filesystem::perms::none);
    for (const std::vector<std::string>& args : {std::vector<std::string>{"read"},
                                                 {"write", "wraps", "-bool", "1"}, {"export"}}) {
        const Outcome outcome = toolAsUnprivilegedUser(args);
        EXPECT_EQ(outcome.exitStatus, 1) << args[0] << outcome.err;
        EXPECT_NE(outcome.err.find("Permission denied"), std::string::npos) << args[0] << ": " << outcome.err;
        // A file that cannot be opened must not be reported as one with bad content, which would
        // send the user looking for the wrong problem.
        EXPECT_EQ(outcome.err.find("not a property list"), std::string::npos) << outcome.err;
    }
    // The owner's rights are needed again for slurp here. Reading by others is added so that in
    // the next part only the folder stands in the way.
    std::filesystem::permissions(settingsPath_, std::filesystem::perms::owner_read | std::filesystem::perms::owner_write |
                                                    std::filesystem::perms::others_read);
    EXPECT_EQ(slurp(settingsPath_), before);

    // A readable file in a folder the user may not write to.
    const auto folder = settingsPath_.parent_path();
    // With the settings file readable again, the command can get past reading and has to fail when
    // it writes.
    std::filesystem::permissions(folder, std::filesystem::perms::owner_write, std::filesystem::perm_options::remove);
    const Outcome written = toolAsUnprivilegedUser({"write", "wraps", "-bool", "1"});
    // Restored before the checks, so that TearDown can remove the folder's contents whatever the
    // outcome.
    std::filesystem::permissions(folder, std::filesystem::perms::owner_write, std::filesystem::perm_options::add);
    EXPECT_EQ(written.exitStatus, 1);
    EXPECT_NE(written.err.find("cannot write " + settingsPath_.string() + ": Permission denied"), std::string::npos)
        << written.err;
    EXPECT_EQ(slurp(settingsPath_), before);
}

// Runs on a full disk: the test binary starts itself again in a mount
// namespace of its own (unshare), where it mounts a small tmpfs as the device
// root and fills it.
TEST_F(OrreryDefaults, AFullDiskIsNamedAndLosesNothing) {
    constexpr const char* kOnFullDisk = "ORRERY_DEFAULTS_TEST_FULL_DISK";
    // Only the parent tries this, as the marker is already set in the child. Running true under
    // unshare shows whether a namespace can be made, so a machine that forbids it skips the case
    // and does not fail it.
    if (!std::getenv(kOnFullDisk) && runProgram("unshare", {"-rm", "true"}, scratch_).exitStatus != 0)
        GTEST_SKIP() << "no mount namespace can be made here (unshare -rm)";
    if (!inChildUnder({"unshare", "-rm"}, kOnFullDisk)) return;
    // The directory must exist to serve as a mount point. The mount is made in the child's own
    // namespace, and the rest of the system does not see it.
    std::filesystem::create_directories(root_);
    ASSERT_EQ(mount("tmpfs", root_.c_str(), "tmpfs", 0, "size=128k"), 0) << std::strerror(errno);
    // The settings are written while there is still room, so that the failures below have
    // something to lose.
    ASSERT_EQ(tool({"write", "kListValue", "-string", "7"}).exitStatus, 0);
    ASSERT_EQ(tool({"write", "wraps", "-bool", "true"}).exitStatus, 0);
    const auto exchange = scratch_ / "exchange.ors";  // off the full disk
    ASSERT_EQ(tool({"export", exchange.string()}).exitStatus, 0);
    {
        // Writes blocks of 4096 bytes until the stream reports a failure. The inner scope closes
        // the file, so anything still buffered has been dealt with before the commands run.
        std::ofstream fill(root_ / "fill", std::ios::binary);
        const std::string block(4096, 'x');
        while (fill.write(block.data(), block.size())) {
        }
    }
    const std::string before = slurp(settingsPath_);
    // The delete has to fail as well, although it would make the dictionary smaller, and must not
    // damage the file in trying. The import reads from outside the full disk, so its error comes
    // from writing the settings. The export without a name goes to the exchange file on the full
    // disk.
    for (const std::vector<std::string>& args :
         {std::vector<std::string>{"write", "tilt-portrait", "-float", "0.5"}, {"delete", "wraps"},
          {"import", exchange.string()}, {"export"}}) {
        const Outcome outcome = tool(args);
        EXPECT_EQ(outcome.exitStatus, 1) << args[0];
        EXPECT_NE(outcome.err.find(": No space left on device"), std::string::npos) << args[0] << ": " << outcome.err;
        EXPECT_EQ(slurp(settingsPath_), before) << args[0];
    }
    // TearDown could not remove root_ while a file system is mounted on it.
    EXPECT_EQ(umount(root_.c_str()), 0);
}

// Runs on a private session bus: the test binary starts itself again under
// dbus-run-session and this case subscribes, runs the tool and waits for the
// notification to arrive from the other process.
constexpr const char* kOnBus = "ORRERY_DEFAULTS_TEST_ON_BUS";

TEST_F(OrreryDefaults, NotifyReachesAnotherProcessOnTheSessionBus) {
    // Checked in the parent only; the child already runs under dbus-run-session and carries the
    // marker.
    if (!std::getenv(kOnBus) && runProgram("sh", {"-c", "command -v dbus-run-session"}, scratch_).exitStatus != 0)
        GTEST_SKIP() << "dbus-run-session is not installed";
    if (!inChildUnder({"dbus-run-session", "--"}, kOnBus)) return;
    // The observer below is called while this thread turns the main run loop, so the loop is bound
    // to the thread first.
    foundation::RunLoop::main().bindToCurrentThread();
    auto& center = foundation::systemNotificationCenter();
    // The tool is another process, so its notification can arrive only if this centre really is
    // connected to the bus.
    ASSERT_TRUE(foundation::systemCenterUsesBus());
    std::vector<std::string> delivered;
    center.addObserver("OrreryColorChangeNotification", [&](const std::string& name) { delivered.push_back(name); });
    // The bus does not keep signals for later subscribers, so the tool must not start before the
    // subscription has been processed.
    foundation::drainSystemNotifications();  // the subscription is in place

    const Outcome outcome = tool({"write", "GlowColor", "-string", "rgba:0:1:0:1:0", "--notify"});
    ASSERT_EQ(outcome.exitStatus, 0) << outcome.err;
    // Bounded wait for the other process's signal; it normally arrives at once.
    for (int turn = 0; turn < 200 && delivered.empty(); ++turn) foundation::RunLoop::main().runOnce(0.05);
    EXPECT_EQ(delivered, std::vector<std::string>{"OrreryColorChangeNotification"});
}

TEST_F(OrreryDefaults, MonitorWithoutASessionBusSaysSo) {
    // The variable is set, but nothing listens at its address. The command must end with an error
    // and not wait for notifications that cannot come.
    const Outcome outcome = tool({"monitor"}, {"DBUS_SESSION_BUS_ADDRESS=unix:path=/nonexistent"});
    EXPECT_EQ(outcome.exitStatus, 1);
    EXPECT_NE(outcome.err.find("no session bus is running"), std::string::npos) << outcome.err;
}

TEST_F(OrreryDefaults, MonitorPrintsEachChangeNotificationAsItArrives) {
    if (!std::getenv(kOnBus) && runProgram("sh", {"-c", "command -v dbus-run-session"}, scratch_).exitStatus != 0)
        GTEST_SKIP() << "dbus-run-session is not installed";
    if (!inChildUnder({"dbus-run-session", "--"}, kOnBus)) return;
    // Unlike tool, this returns while the program is still running. Its output collects in
    // started.out and started.err in the scratch directory, which the waits below read.
    const pid_t monitor = startProgram(ORRERY_DEFAULTS_PATH, {"--root", root_.string(), "monitor"}, scratch_);
    ASSERT_GT(monitor, 0);
    // The first change must wait for this text, or its notification could be sent before the
    // monitor listens.
    ASSERT_TRUE(waitForText(scratch_ / "started.err", "monitoring")) << slurp(scratch_ / "started.err");

    // Each step waits for the monitor: the file it compares with is the one
    // it finds when the notification arrives.
    std::string expected;
    // Adds the new text to everything expected so far and waits for the whole, which also fixes
    // the order of the output. The lambda returns nothing, as the ASSERT macros require, and a
    // failure in it ends only the step, not the case.
    const auto step = [&](const std::vector<std::string>& command, const std::string& printed) {
        ASSERT_EQ(tool(command).exitStatus, 0) << command[0];
        expected += printed;
        ASSERT_TRUE(waitForText(scratch_ / "started.out", expected)) << slurp(scratch_ / "started.out");
    };
    step({"write", "GlowColor", "-string", "rgba:0:1:0:1:0", "--notify"},
         "OrreryColorChangeNotification\n  GlowColor: \"rgba:0:1:0:1:0\"\n");
    // This key has no notification, so even with --notify the monitor prints nothing now. The
    // change shows up under the next notification that does arrive.
    ASSERT_EQ(tool({"write", "returnToIcon", "-string", "", "--notify"}).exitStatus, 0);  // announced by none
    // Written without --notify, so the monitor learns of it only later.
    ASSERT_EQ(tool({"write", "enabledApps", "-array", "a", "b"}).exitStatus, 0);
    // Saves the glow colour, returnToIcon and enabledApps as they are now. The tilt is written
    // afterwards and so is missing from the exchange file.
    ASSERT_EQ(tool({"export"}).exitStatus, 0);
    // One notification reports all differences since the previous one: the two silent writes and
    // the tilt, in key order.
    step({"write", "tilt-portrait", "-float", "0.5", "--notify"},
         "OrreryDockChangedNotification\n  enabledApps: [a, b]\n  returnToIcon: \"\"\n  tilt-portrait: 0.5\n");
    step({"delete", "GlowColor", "--notify"}, "OrreryColorChangeNotification\n  GlowColor removed\n");
    // The import brings back the deleted glow colour and drops the tilt. Six notifications follow,
    // and the differences are listed under the first; by the second the monitor has already caught
    // up with the file, so the other five stand alone.
    step({"import", "--notify"},
         "OrreryCarouselChangeNotification\n  GlowColor: \"rgba:0:1:0:1:0\"\n  tilt-portrait removed\n"
         "OrreryAppsChangedNotification\nOrreryBadgeChangeNotification\nOrreryColorChangeNotification\n"
         "OrreryLabelChangeNotification\nOrreryDockChangedNotification\n");
    kill(monitor, SIGINT);
    int status = 0;
    // Waits until the monitor has ended, so its output is complete when it is read below.
    waitpid(monitor, &status, 0);
    // The monitor is expected to die from the signal itself, not to catch it and exit with a
    // status.
    EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGINT);
    // waitForText looks for the expected text; this comparison also rules out additional output,
    // such as a line for one of the silent writes.
    EXPECT_EQ(slurp(scratch_ / "started.out"), expected);
}

}  // namespace
