// The device file system: product code names device paths such as
// "/var/mobile/Library/Preferences/x.plist"; each maps under the device root
// that the hosting process chose. The operations below never read or write
// outside it: every path, symbolic links on the way included, is resolved
// beneath the root, which stands for "/" (an absolute link starts at the
// root, ".." stops there). A kernel without openat2 (before Linux 5.6) gets
// the same confinement by refusing every link instead of resolving it.
#pragma once

#include "platform/foundation/PropertyList.h"

#include <ctime>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <sys/types.h>

namespace foundation {

// The most a file read through this layer may hold, the settings file's
// limit: a larger file is refused before a byte of it is read.
inline constexpr std::size_t kMaxDeviceFileBytes = kMaxPlistBytes;

// Why a read gave nothing.
enum class DeviceReadProblem { none, missing, cannotOpen, tooLarge, unreadable };

// Set once by the hosting process (simulator --root, a temporary dir in tests).
void setDeviceRoot(const std::filesystem::path& hostDirectory);
const std::filesystem::path& deviceRoot();

// The host path of an absolute device path, or nothing when the path is not
// absolute or would leave the device root (".." past the top). The mapping is
// lexical: links on the way are not resolved, so a caller that opens the host
// path itself follows them as the host does, even out of the root.
std::optional<std::filesystem::path> hostPath(std::string_view devicePath);

// An owned file descriptor, closed on destruction; -1 holds none.
class FileDescriptor {
public:
    FileDescriptor() = default;
    explicit FileDescriptor(int fd) : fd_(fd) {}
    FileDescriptor(FileDescriptor&& other) noexcept : fd_(other.release()) {}
    FileDescriptor& operator=(FileDescriptor&& other) noexcept;
    FileDescriptor(const FileDescriptor&) = delete;
    FileDescriptor& operator=(const FileDescriptor&) = delete;
    ~FileDescriptor();

    int get() const { return fd_; }
    explicit operator bool() const { return fd_ >= 0; }
    int release();

private:
    int fd_ = -1;
};

// What tells two versions of a file apart: its identity (device and inode),
// size, and modification and change times to the nanosecond. An atomic
// replace always changes the identity; an in-place write changes the times.
struct DeviceFileStamp {
    dev_t device = 0;
    ino_t inode = 0;
    off_t size = 0;
    timespec modified{}, changed{};
    bool operator==(const DeviceFileStamp& other) const;
};

// A regular file beneath the root, open for reading. Opening never blocks: a
// FIFO, a device or a folder at the path is no file to read.
class OpenDeviceFile {
public:
    static std::optional<OpenDeviceFile> open(std::string_view devicePath);

    const DeviceFileStamp& stamp() const { return stamp_; }
    // The open file, for a caller that must hand it on by descriptor (a
    // loader given "/proc/self/fd/N" loads this very file).
    int descriptor() const { return fd_.get(); }
    // The whole content from the start, or nothing on a read error or when it
    // holds more than kMaxDeviceFileBytes (checked before reading, and again
    // while reading a file that grows).
    std::optional<std::string> contents(DeviceReadProblem* problem = nullptr) const;

    // Whether the device path it was opened by, under the same root, still
    // names this very file, unchanged: one look-up of the host path and no
    // content read, far cheaper than opening again. The look-up follows links
    // before the last name as the host does, which can at most find this same
    // file (opened and read beneath the root) by another way; anything else
    // (a link at the last name included) answers false, and the caller opens
    // afresh. Keeping this object keeps the file's inode number from being
    // given to a new file, so an equal stamp is this file.
    bool unchangedAtItsPath() const;

private:
    OpenDeviceFile(FileDescriptor fd, const DeviceFileStamp& stamp, std::filesystem::path root, std::string host)
        : fd_(std::move(fd)), stamp_(stamp), root_(std::move(root)), hostPath_(std::move(host)) {}

    FileDescriptor fd_;
    DeviceFileStamp stamp_;
    std::filesystem::path root_;
    std::string hostPath_;
};

// An exclusive advisory lock on a device file (created, with its missing parent
// folders, when absent), held until destroyed. Waits for other holders.
class DeviceFileLock {
public:
    explicit DeviceFileLock(std::string_view devicePath);
    bool held() const { return bool(fd_); }

private:
    FileDescriptor fd_;
};

// Anything at the path (a dangling link too).
bool deviceFileExists(std::string_view devicePath);
// Creates an empty file (and its missing parent folders); false on failure.
// An existing file is left as it is.
bool createEmptyDeviceFile(std::string_view devicePath);
// The whole content, or nothing when missing, not a regular file, larger than
// kMaxDeviceFileBytes or unreadable; `problem`, when given, says which.
std::optional<std::string> readDeviceFile(std::string_view devicePath, DeviceReadProblem* problem = nullptr);
// A file of the host (a path outside the device root, given by the user), read
// under the same bound: only a regular file, never waiting on a FIFO.
std::optional<std::string> readHostFile(const std::filesystem::path& path, DeviceReadProblem* problem = nullptr);
// Atomic replace: writes a temporary file in the same folder, flushes it and
// renames it over the target. Readers see the old or the new file, never a
// partial one; on failure the old file stays as it was and errno says why.
// Creates missing parent folders. Each writer holds a lock on its temporary
// while it exists, so the temporaries of writers that were killed, which no
// one holds, are removed by the next replace of the same target.
bool replaceDeviceFile(std::string_view devicePath, std::string_view contents);
// Renames whatever is at `from` (a link itself, not its target) to `to`,
// which must not exist yet; false (errno EEXIST) when it does.
bool renameDeviceFileNoReplace(std::string_view from, std::string_view to);
// True when a file was removed; false when there was none or it could not be.
bool removeDeviceFile(std::string_view devicePath);

// The stamp of what the path names (a folder too), or nothing when missing.
std::optional<DeviceFileStamp> deviceFileStamp(std::string_view devicePath);
struct DeviceFolderEntry {
    std::string name;
    bool folder = false;  // a link counts as what it names beneath the root
};
// The entries of a folder ("." and ".." left out), in no particular order;
// nothing when it is missing or cannot be read.
std::optional<std::vector<DeviceFolderEntry>> listDeviceFolder(std::string_view devicePath);
// Makes the folder and its missing parents; true when it is there after.
bool createDeviceFolder(std::string_view devicePath);
// Removes what the path names, a folder with everything in it; a link on the
// way down is removed itself, never followed. True when nothing is left
// (nothing was there included).
bool removeDeviceTree(std::string_view devicePath);
// Sets the modification time (the access time too) of what the path names,
// a link itself rather than its target.
bool setDeviceFileModified(std::string_view devicePath, const timespec& modified);

}  // namespace foundation
