/*
 * Tests the device file calls against a throwaway host folder that stands in for the device's
 * root: path mapping, bounded reads, whole-file replacement, links, FIFOs, leftover temporaries
 * and renames. The fixture makes the folder and sets it as the device root before each test body,
 * so a device path such as "/var/x" is looked at from the host side as root / "var/x". Work that
 * could block, or that needs its own process limits or a concurrent reader, runs in forked
 * children, which inherit the root and report through their exit status or a pipe.
 */
#include "platform/foundation/DeviceFiles.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>
#include <functional>
#include <cstdlib>
#include <fstream>
#include <string>

#include <fcntl.h>
#include <poll.h>
#include <sys/file.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace foundation;
namespace fs = std::filesystem;

namespace {

class foundation_DeviceFiles : public ::testing::Test {
protected:
    fs::path root;

    void SetUp() override {
        // mkdtemp writes the chosen name over the X characters in place, so the pattern must be a
        // writable string and is copied to root only afterwards.
        std::string pattern = (fs::temp_directory_path() / "orrery-files-XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        root = pattern;
        setDeviceRoot(root);
    }
    void TearDown() override { fs::remove_all(root); }

    // Files in a host folder other than `keep`: a leftover temporary shows up here.
    std::vector<std::string> strayFilesIn(const fs::path& folder, const std::string& keep) {
        std::vector<std::string> stray;
        for (const auto& entry : fs::directory_iterator(folder))
            if (entry.path().filename() != keep) stray.push_back(entry.path().filename());
        return stray;
    }
};

TEST_F(foundation_DeviceFiles, DevicePathsMapUnderTheRootOrNowhere) {
    // The second member is the expected path relative to the root: an empty string means the root
    // itself, and nullopt means that there is no host path. For example "/a/.." climbs back
    // exactly to the root and is accepted, while "/var/mobile/../../../tmp" goes down two levels
    // and up three, so it is refused.
    const std::pair<const char*, std::optional<const char*>> cases[] = {
        {"/var/mobile/Library/Preferences/x.plist", "var/mobile/Library/Preferences/x.plist"},
        {"/var/./mobile//a", "var/mobile/a"},
        {"/var/mobile/../root/b", "var/root/b"},
        {"/a/..", ""},
        {"/", ""},
        {"relative/path", std::nullopt},
        {"", std::nullopt},
        {"/..", std::nullopt},
        {"/../etc/passwd", std::nullopt},
        {"/var/../../etc/passwd", std::nullopt},
        {"/var/mobile/../../../tmp", std::nullopt},
    };
    for (const auto& [device, relative] : cases) {
        auto host = hostPath(device);
        if (!relative) {
            EXPECT_FALSE(host) << device;
        } else {
            ASSERT_TRUE(host) << device;
            // **relative is the first character of the expected text, zero for "". That case
            // compares with plain root, because root / "" would add a trailing separator and
            // compare unequal.
            EXPECT_EQ(*host, **relative ? root / *relative : root) << device;
        }
    }
    // The explicit length of 11 keeps the NUL and what follows it in the view. Taken as a C
    // string, the path would end at "/a", which maps under the root.
    EXPECT_FALSE(hostPath(std::string_view("/a\0/../../b", 11)));
}

TEST_F(foundation_DeviceFiles, CreateReadReplaceRemove) {
    const std::string marker = "/var/mobile/Library/OrreryFirstRun";
    EXPECT_FALSE(deviceFileExists(marker));
    EXPECT_FALSE(readDeviceFile(marker));
    ASSERT_TRUE(createEmptyDeviceFile(marker));
    EXPECT_TRUE(fs::is_regular_file(root / "var/mobile/Library/OrreryFirstRun"));
    // An empty file reads as an empty string, distinct from the nullopt that the missing file gave
    // above.
    EXPECT_EQ(readDeviceFile(marker), "");

    const std::string settings = "/var/mobile/Library/Preferences/deep/new.plist";
    ASSERT_TRUE(replaceDeviceFile(settings, "first"));
    // Here too the length, 15, carries the text past its NUL, so contents cut at the first zero
    // byte would fail the comparison.
    ASSERT_TRUE(replaceDeviceFile(settings, std::string("second\0with nul", 15)));
    EXPECT_EQ(readDeviceFile(settings), std::string("second\0with nul", 15));
    EXPECT_TRUE(strayFilesIn(root / "var/mobile/Library/Preferences/deep", "new.plist").empty());

    EXPECT_TRUE(removeDeviceFile(settings));
    EXPECT_FALSE(deviceFileExists(settings));
    EXPECT_FALSE(removeDeviceFile(settings));
}

TEST_F(foundation_DeviceFiles, EscapingPathsTouchNothing) {
    // A sibling of the root, and the very place that joining the root and the escaping path
    // without a check would reach.
    fs::path outside = root.parent_path() / (root.filename().string() + "-outside");
    std::string escape = "/../" + outside.filename().string();
    EXPECT_FALSE(replaceDeviceFile(escape, "x"));
    EXPECT_FALSE(createEmptyDeviceFile(escape));
    EXPECT_FALSE(replaceDeviceFile("/", "x"));
    EXPECT_FALSE(fs::exists(outside));
    // A replace of "/" would have the root folder as its target, so its temporary would lie beside
    // the root under this prefix. The rfind at position 0 tests whether a name starts with it.
    std::string temporaryPrefix = "." + root.filename().string() + ".";
    for (const auto& entry : fs::directory_iterator(root.parent_path()))
        EXPECT_NE(entry.path().filename().string().rfind(temporaryPrefix, 0), 0u) << entry.path();
}

TEST_F(foundation_DeviceFiles, ReadingAFolderGivesNothing) {
    fs::create_directories(root / "var/folder");
    EXPECT_TRUE(deviceFileExists("/var/folder"));
    EXPECT_FALSE(readDeviceFile("/var/folder"));
}

// Every read is held to the settings file's limit before a byte is read: a
// sparse 64 GiB file costs nothing, and the reason is told apart.
// A device path and a host path the user names are read under one bound.
TEST_F(foundation_DeviceFiles, ReadsAreBoundedBeforeAnyByteIsRead) {
    using Reader = std::function<std::optional<std::string>(const std::string& devicePath, DeviceReadProblem*)>;
    // Both readers take a device path, so the same cases run through each. substr(1) drops the
    // leading slash, since appending an absolute path to root would discard root.
    const std::pair<const char*, Reader> readers[] = {
        {"device file", [](const std::string& path, DeviceReadProblem* p) { return readDeviceFile(path, p); }},
        {"host file", [this](const std::string& path, DeviceReadProblem* p) { return readHostFile(root / path.substr(1), p); }},
    };
    struct Case {
        std::uintmax_t size;
        DeviceReadProblem problem;
    };
    for (const auto& [name, read] : readers) {
        SCOPED_TRACE(name);
        // The limit is inclusive: a file of exactly kMaxDeviceFileBytes is read whole, and one
        // byte more is refused.
        for (const Case c : {Case{kMaxDeviceFileBytes, DeviceReadProblem::none},
                             Case{kMaxDeviceFileBytes + 1, DeviceReadProblem::tooLarge},
                             Case{std::uintmax_t(64) << 30, DeviceReadProblem::tooLarge}}) {
            SCOPED_TRACE(c.size);
            fs::create_directories(root / "var");
            std::ofstream(root / "var/big").put('x');
            fs::resize_file(root / "var/big", c.size);
            // Starts at a value that no case expects, so a reader that leaves the problem unset on
            // success is caught.
            DeviceReadProblem problem = DeviceReadProblem::unreadable;
            const auto bytes = read("/var/big", &problem);
            EXPECT_EQ(problem, c.problem);
            EXPECT_EQ(bytes.has_value(), c.problem == DeviceReadProblem::none);
            EXPECT_EQ(bytes ? bytes->size() : 0, bytes ? c.size : 0);
        }
        DeviceReadProblem problem{};
        EXPECT_FALSE(read("/var/none", &problem));
        EXPECT_EQ(problem, DeviceReadProblem::missing);
        fs::create_directories(root / "var/folder");
        EXPECT_FALSE(read("/var/folder", &problem));
        EXPECT_EQ(problem, DeviceReadProblem::cannotOpen);
        ASSERT_EQ(mkfifo((root / "var/fifo").c_str(), 0600), 0);
        EXPECT_FALSE(read("/var/fifo", &problem)) << "a FIFO must not hold the reader";
        // The second reader's pass makes the same FIFO again, and mkfifo fails on a name that
        // exists.
        fs::remove(root / "var/fifo");
    }
}

TEST_F(foundation_DeviceFiles, FailedReplaceLeavesTheOldFile) {
    // The target is a folder: nothing may be renamed over it.
    fs::create_directories(root / "prefs/taken.plist");
    EXPECT_FALSE(replaceDeviceFile("/prefs/taken.plist", "new"));
    EXPECT_TRUE(fs::is_directory(root / "prefs/taken.plist"));
    EXPECT_TRUE(strayFilesIn(root / "prefs", "taken.plist").empty());

    // A parent of the target is a file.
    ASSERT_TRUE(replaceDeviceFile("/prefs/file", "old"));
    EXPECT_FALSE(replaceDeviceFile("/prefs/file/child", "new"));
    EXPECT_EQ(readDeviceFile("/prefs/file"), "old");

    // Writing runs out of room half way (a file size limit, which binds root too).
    ASSERT_TRUE(replaceDeviceFile("/prefs/settings.plist", "old contents"));
    // The size limit is set in a child because it binds the whole process, and an unprivileged
    // process could not raise the hard limit again.
    pid_t child = fork();
    if (child == 0) {
        // By default SIGXFSZ kills the process. Ignored, it lets the write past 4096 bytes fail
        // with an error that the replace has to handle.
        signal(SIGXFSZ, SIG_IGN);
        rlimit limit{4096, 4096};
        setrlimit(RLIMIT_FSIZE, &limit);
        // The child exits with 0 when the replace of 1 MiB reports failure, which is the wanted
        // outcome.
        _exit(replaceDeviceFile("/prefs/settings.plist", std::string(1 << 20, 'n')) ? 1 : 0);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "the replace claimed success";
    EXPECT_EQ(readDeviceFile("/prefs/settings.plist"), "old contents");
    auto stray = strayFilesIn(root / "prefs", "settings.plist");
    // These two were put there by the earlier steps of this test.
    std::erase_if(stray, [](const std::string& name) { return name == "taken.plist" || name == "file"; });
    EXPECT_TRUE(stray.empty()) << stray.front();
}

TEST_F(foundation_DeviceFiles, ReaderInAnotherProcessSeesOnlyWholeContents) {
    const std::string path = "/var/mobile/Library/Preferences/shared.plist";
    // The two contents differ in both length and letter, so a truncated file or a mix of both
    // equals neither.
    const std::string small(200 * 1024, 'a');
    const std::string large(700 * 1024, 'b');
    ASSERT_TRUE(replaceDeviceFile(path, small));

    // Closing the write end of stop tells the reader to finish; verdict brings its two counts
    // back.
    int stop[2], verdict[2];
    ASSERT_EQ(pipe(stop), 0);
    ASSERT_EQ(pipe(verdict), 0);
    pid_t reader = fork();
    if (reader == 0) {
        // The child's own copy of this end would keep the pipe open, and the poll below would then
        // never see the parent's close.
        close(stop[1]);
        close(verdict[0]);
        int reads = 0, torn = 0;
        pollfd done{stop[0], POLLIN, 0};
        // A zero timeout makes this a check, not a wait: poll returns 0 until the parent closes
        // its end, then reports the hang-up.
        while (poll(&done, 1, 0) == 0) {
            auto seen = readDeviceFile(path);
            ++reads;
            if (!seen || (*seen != small && *seen != large)) ++torn;
        }
        int result[2] = {reads, torn};
        _exit(write(verdict[1], result, sizeof result) == sizeof result ? 0 : 2);
    }
    close(stop[0]);
    // With this copy closed, a reader that dies without a verdict gives end of file here instead
    // of a read that never returns.
    close(verdict[1]);
    for (int k = 0; k < 300; ++k) ASSERT_TRUE(replaceDeviceFile(path, k % 2 ? small : large));
    close(stop[1]);

    int result[2] = {0, -1};
    ASSERT_EQ(read(verdict[0], result, sizeof result), ssize_t(sizeof result));
    close(verdict[0]);
    int status = 0;
    ASSERT_EQ(waitpid(reader, &status, 0), reader);
    EXPECT_GT(result[0], 0) << "the reader never read";
    EXPECT_EQ(result[1], 0) << "reads that saw a missing, empty or partial file";
}

// Runs `body` in a child process that a timer kills: a call that blocks fails
// the test instead of hanging it. The child exits with `body`'s verdict.
bool finishesInAChild(const std::function<bool()>& body) {
    pid_t child = fork();
    if (child == 0) {
        // The alarm's signal ends a blocked child, so WIFEXITED is false and the result is false,
        // the same as for a body that returned false.
        alarm(10);
        _exit(body() ? 0 : 1);
    }
    int status = 0;
    return waitpid(child, &status, 0) == child && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

TEST_F(foundation_DeviceFiles, AFifoAtThePathIsNoFileAndNothingWaitsForAWriter) {
    fs::create_directories(root / "var");
    ASSERT_EQ(mkfifo((root / "var/settings.plist").c_str(), 0644), 0);
    EXPECT_TRUE(finishesInAChild([] { return !readDeviceFile("/var/settings.plist"); }))
        << "the read blocked or read something";
    EXPECT_TRUE(finishesInAChild([] { return !OpenDeviceFile::open("/var/settings.plist"); }));
    // Existence is a wider question than readability: the FIFO counts as there although it can be
    // neither read nor opened as a device file.
    EXPECT_TRUE(deviceFileExists("/var/settings.plist"));
    EXPECT_TRUE(finishesInAChild([] { return replaceDeviceFile("/var/settings.plist", "now a file"); }));
    EXPECT_EQ(readDeviceFile("/var/settings.plist"), "now a file");
}

TEST_F(foundation_DeviceFiles, LinksResolveBeneathTheRootAndNeverLeaveIt) {
    const fs::path outside = root.parent_path() / (root.filename().string() + "-outside");
    fs::create_directories(outside);
    std::ofstream(outside / "secret") << "outside";
    fs::create_directories(root / "var/real");
    std::ofstream(root / "var/real/file") << "inside";
    fs::create_directory_symlink(outside, root / "var/escape");                     // absolute, out of the root
    fs::create_directory_symlink("../../../../../../..", root / "var/up");         // climbs past the top
    fs::create_symlink(outside / "secret", root / "var/link.plist");               // a file link out
    fs::create_directory_symlink("/var/real", root / "var/alias");                 // absolute: the root's /var

    // Were ".." able to leave the root, this would name the real secret file. Held at the root, it
    // names a copy of that path inside, which does not exist yet.
    const std::string viaUp = "/var/up" + outside.string() + "/secret";
    for (const std::string path : {"/var/escape/secret", viaUp.c_str(), "/var/link.plist"}) {
        EXPECT_FALSE(readDeviceFile(path)) << path;
        EXPECT_FALSE(OpenDeviceFile::open(path)) << path;
    }
    EXPECT_FALSE(replaceDeviceFile("/var/escape/new", "x"));
    EXPECT_FALSE(createEmptyDeviceFile("/var/escape/marker"));
    // ".." stops at the root, so the outside folder's path is made inside it.
    EXPECT_TRUE(createEmptyDeviceFile("/var/up" + outside.string() + "/marker"));
    // relative_path drops the leading slash, so the outside path is looked up below the root.
    EXPECT_TRUE(fs::exists(root / outside.relative_path() / "marker"));
    { DeviceFileLock lock("/var/escape/lock"); }
    EXPECT_EQ(readDeviceFile("/var/alias/file"), "inside") << "an absolute link starts at the root";

    // Replacing a link replaces the link itself, inside the root.
    ASSERT_TRUE(replaceDeviceFile("/var/link.plist", "replaced"));
    EXPECT_EQ(readDeviceFile("/var/link.plist"), "replaced");

    // The listing has to show the secret file alone: a "new", "marker" or "lock" beside it would
    // mean that one of the calls above wrote through a link.
    std::vector<std::string> outsideFiles;
    for (const auto& entry : fs::directory_iterator(outside)) outsideFiles.push_back(entry.path().filename());
    EXPECT_EQ(outsideFiles, std::vector<std::string>{"secret"});
    std::ifstream secret(outside / "secret");
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(secret), {}), "outside");
    // This folder is a sibling of the root, so TearDown does not remove it.
    fs::remove_all(outside);
}

TEST_F(foundation_DeviceFiles, AReplaceSweepsTheTemporariesNoLiveWriterHolds) {
    const fs::path folder = root / "prefs";
    ASSERT_TRUE(replaceDeviceFile("/prefs/s.plist", "old"));
    // Left by a writer killed mid-write: nobody holds it.
    std::ofstream(folder / ".s.plist.Kil1ed") << "half a file";
    // Held by a writer still at work.
    const int held = open((folder / ".s.plist.Wr1tes").c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    ASSERT_GE(held, 0);
    // A flock belongs to the open file description, so it also conflicts with a fresh open of the
    // same file in this process. That lets the test play the other writer without a fork.
    ASSERT_EQ(flock(held, LOCK_EX), 0);
    // Not temporaries of this target.
    std::ofstream(folder / ".other.plist.abcdef") << "x";
    // The suffix is longer than the six characters of the swept names, so this file has to stay.
    std::ofstream(folder / ".s.plist.longer-suffix") << "x";

    ASSERT_TRUE(replaceDeviceFile("/prefs/s.plist", "new"));
    auto stray = strayFilesIn(folder, "s.plist");
    // Directory iteration has no fixed order. Sorted by bytes, the uppercase "W" comes before the
    // lowercase "l".
    std::sort(stray.begin(), stray.end());
    EXPECT_EQ(stray, (std::vector<std::string>{".other.plist.abcdef", ".s.plist.Wr1tes", ".s.plist.longer-suffix"}));
    // Closing the only descriptor releases the lock, which turns this file into a leftover for the
    // next replace.
    close(held);
    ASSERT_TRUE(replaceDeviceFile("/prefs/s.plist", "newer"));
    EXPECT_FALSE(fs::exists(folder / ".s.plist.Wr1tes")) << "swept once its writer let go";
}

TEST_F(foundation_DeviceFiles, RenamingWithoutReplaceKeepsWhatIsThere) {
    ASSERT_TRUE(replaceDeviceFile("/p/a", "first"));
    ASSERT_TRUE(replaceDeviceFile("/p/b", "second"));
    EXPECT_FALSE(renameDeviceFileNoReplace("/p/a", "/p/b"));
    EXPECT_EQ(readDeviceFile("/p/b"), "second");
    // Also shows that the refused rename left its source in place, since "first" is still there to
    // move.
    EXPECT_TRUE(renameDeviceFileNoReplace("/p/a", "/p/c"));
    EXPECT_EQ(readDeviceFile("/p/c"), "first");
    EXPECT_FALSE(deviceFileExists("/p/a"));
}

}  // namespace
