#include "platform/foundation/DeviceFiles.h"

#include <algorithm>
#include <cerrno>
#include <mutex>
#include <random>
#include <system_error>
#include <vector>

#include <dirent.h>
#include <fcntl.h>
#include <linux/openat2.h>
#include <stdio.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace foundation {

namespace fs = std::filesystem;

FileDescriptor& FileDescriptor::operator=(FileDescriptor&& other) noexcept {
    if (this != &other) {
        if (fd_ >= 0) close(fd_);
        fd_ = other.release();
    }
    return *this;
}

FileDescriptor::~FileDescriptor() {
    if (fd_ >= 0) close(fd_);
}

int FileDescriptor::release() {
    int fd = fd_;
    fd_ = -1;
    return fd;
}

bool DeviceFileStamp::operator==(const DeviceFileStamp& o) const {
    return device == o.device && inode == o.inode && size == o.size && modified.tv_sec == o.modified.tv_sec &&
           modified.tv_nsec == o.modified.tv_nsec && changed.tv_sec == o.changed.tv_sec &&
           changed.tv_nsec == o.changed.tv_nsec;
}

namespace {

std::mutex& rootMutex() {
    static std::mutex mutex;
    return mutex;
}

fs::path& rootStorage() {
    static fs::path root;
    return root;
}

// The components of an absolute device path with "." and ".." applied, or
// nothing when it is not absolute or climbs past the top.
std::optional<std::vector<std::string>> deviceComponents(std::string_view devicePath) {
    if (devicePath.empty() || devicePath.front() != '/') return std::nullopt;
    if (devicePath.find('\0') != std::string_view::npos) return std::nullopt;
    std::vector<std::string> components;
    std::size_t pos = 0;
    while (pos < devicePath.size()) {
        std::size_t slash = devicePath.find('/', pos);
        if (slash == std::string_view::npos) slash = devicePath.size();
        std::string_view component = devicePath.substr(pos, slash - pos);
        pos = slash + 1;
        if (component.empty() || component == ".") continue;
        if (component == "..") {
            if (components.empty()) return std::nullopt;
            components.pop_back();
            continue;
        }
        components.emplace_back(component);
    }
    return components;
}

// The lexical host path of device path components.
fs::path underRoot(const std::vector<std::string>& components) {
    fs::path path = deviceRoot();
    for (const auto& component : components) path /= component;
    return path;
}

std::string joined(const std::vector<std::string>& components, std::size_t count) {
    std::string path;
    for (std::size_t k = 0; k < count; ++k) path += (k ? "/" : "") + components[k];
    return path.empty() ? "." : path;
}

// The root folder, made first when `create` and missing.
FileDescriptor openRoot(bool create = false) {
    const fs::path& root = deviceRoot();
    if (root.empty()) return FileDescriptor();
    FileDescriptor fd(open(root.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC));
    if (fd || errno != ENOENT || !create) return fd;
    std::error_code ignored;  // another process may make it at the same moment; the open tells
    fs::create_directories(root, ignored);
    return FileDescriptor(open(root.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC));
}

// Without openat2: each component opened on its own, and any link refused,
// which keeps to the root at the price of not following links at all.
int openWithoutLinks(int root, const std::string& relative, int flags, mode_t mode) {
    std::vector<std::string> components;
    for (std::size_t pos = 0; pos <= relative.size();) {
        std::size_t slash = std::min(relative.find('/', pos), relative.size());
        components.push_back(relative.substr(pos, slash - pos));
        pos = slash + 1;
    }
    FileDescriptor folder(fcntl(root, F_DUPFD_CLOEXEC, 0));
    for (std::size_t k = 0; k + 1 < components.size() && folder; ++k)
        folder = FileDescriptor(
            openat(folder.get(), components[k].c_str(), O_PATH | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
    if (!folder) return -1;
    return openat(folder.get(), components.back().c_str(), flags | O_NOFOLLOW | O_CLOEXEC, mode);
}

// Opens a path relative to the root with every link resolved beneath it.
FileDescriptor openBeneath(int root, const std::string& relative, int flags, mode_t mode = 0) {
    open_how how{};
    how.flags = std::uint64_t(flags | O_CLOEXEC);
    how.mode = (flags & O_CREAT) ? mode : 0;
    how.resolve = RESOLVE_IN_ROOT | RESOLVE_NO_MAGICLINKS;
    for (;;) {
        long fd = syscall(SYS_openat2, root, relative.c_str(), &how, sizeof how);
        if (fd >= 0) return FileDescriptor(int(fd));
        if (errno == EAGAIN || errno == EINTR) continue;  // a rename raced the resolution
        if (errno == ENOSYS) return FileDescriptor(openWithoutLinks(root, relative, flags, mode));
        return FileDescriptor();
    }
}

// A device path split into its resolved folder and its last name.
struct Placed {
    FileDescriptor root, folder;
    std::string name;
    std::string relative;
};

// The folder of the first `count` components, made folder by folder where missing.
FileDescriptor makeFolders(int root, const std::vector<std::string>& components, std::size_t count) {
    FileDescriptor folder(fcntl(root, F_DUPFD_CLOEXEC, 0));
    for (std::size_t k = 0; k < count && folder; ++k) {
        const std::string prefix = joined(components, k + 1);
        FileDescriptor next = openBeneath(root, prefix, O_PATH | O_DIRECTORY);
        // Another process may make the same folder at the same moment.
        if (!next && errno == ENOENT && (mkdirat(folder.get(), components[k].c_str(), 0755) == 0 || errno == EEXIST))
            next = openBeneath(root, prefix, O_PATH | O_DIRECTORY);
        folder = std::move(next);
    }
    return folder;
}

// The folder of a device path, beneath the root, created when `create` and
// missing. Nothing for the root itself, which is no file.
std::optional<Placed> place(std::string_view devicePath, bool create) {
    auto components = deviceComponents(devicePath);
    if (!components || components->empty()) return std::nullopt;
    Placed placed{openRoot(create), {}, components->back(), joined(*components, components->size())};
    if (!placed.root) return std::nullopt;
    const std::size_t folders = components->size() - 1;
    placed.folder = openBeneath(placed.root.get(), joined(*components, folders), O_PATH | O_DIRECTORY);
    if (!placed.folder && errno == ENOENT && create)
        placed.folder = makeFolders(placed.root.get(), *components, folders);
    if (!placed.folder) return std::nullopt;
    return placed;
}

// Writes everything, retrying after interruptions and short writes.
bool writeAll(int fd, std::string_view contents) {
    while (!contents.empty()) {
        ssize_t written = write(fd, contents.data(), contents.size());
        if (written < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        contents.remove_prefix(std::size_t(written));
    }
    return true;
}

bool lockExclusively(int fd, int how = LOCK_EX) {
    while (flock(fd, how) != 0)
        if (errno != EINTR) return false;
    return true;
}

DeviceFileStamp stampOf(const struct stat& info) {
    return {info.st_dev, info.st_ino, info.st_size, info.st_mtim, info.st_ctim};
}

bool sameFile(const struct stat& a, const struct stat& b) { return a.st_dev == b.st_dev && a.st_ino == b.st_ino; }

// Whether `name` in `folder` still is the file open as `fd`.
bool nameStillNames(int folder, const std::string& name, int fd) {
    struct stat byName {}, byFd {};
    return fstatat(folder, name.c_str(), &byName, AT_SYMLINK_NOFOLLOW) == 0 && fstat(fd, &byFd) == 0 &&
           sameFile(byName, byFd);
}

constexpr std::size_t kTemporarySuffix = 6;

std::string temporaryPrefix(const std::string& target) { return "." + target + "."; }

// A new temporary beside the target, locked by this writer for as long as it
// is open. The lock is taken after creation, so a sweep may remove the file in
// between: then the name no longer names it and another is made.
std::optional<std::pair<FileDescriptor, std::string>> createTemporary(int folder, const std::string& target) {
    static thread_local std::mt19937_64 random{std::random_device{}()};
    constexpr std::string_view letters = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
    for (int attempt = 0; attempt < 100; ++attempt) {
        std::string name = temporaryPrefix(target);
        for (std::size_t k = 0; k < kTemporarySuffix; ++k) name += letters[random() % letters.size()];
        FileDescriptor fd(openat(folder, name.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0600));
        if (!fd) {
            if (errno == EEXIST) continue;
            return std::nullopt;
        }
        if (!lockExclusively(fd.get())) return std::nullopt;
        if (nameStillNames(folder, name, fd.get())) return std::make_pair(std::move(fd), std::move(name));
    }
    errno = EEXIST;
    return std::nullopt;
}

bool isTemporaryOf(std::string_view entry, const std::string& target) {
    const std::string prefix = temporaryPrefix(target);
    return entry.size() == prefix.size() + kTemporarySuffix && entry.substr(0, prefix.size()) == prefix;
}

// Removes the temporaries of the target that no live writer holds.
void sweepTemporaries(int folder, const std::string& target) {
    int listFd = openat(folder, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (listFd < 0) return;
    DIR* listing = fdopendir(listFd);
    if (!listing) {
        close(listFd);
        return;
    }
    std::vector<std::string> candidates;
    while (dirent* entry = readdir(listing))
        if (isTemporaryOf(entry->d_name, target)) candidates.emplace_back(entry->d_name);
    closedir(listing);
    for (const std::string& name : candidates) {
        FileDescriptor fd(openat(folder, name.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC));
        if (fd && lockExclusively(fd.get(), LOCK_EX | LOCK_NB) && nameStillNames(folder, name, fd.get()))
            unlinkat(folder, name.c_str(), 0);
    }
}

// New files get the old file's permission bits, or rw-r--r-- for a first write.
mode_t modeFor(int folder, const std::string& target) {
    struct stat info {};
    if (fstatat(folder, target.c_str(), &info, AT_SYMLINK_NOFOLLOW) == 0 && S_ISREG(info.st_mode))
        return info.st_mode & 07777;
    return 0644;
}

// Makes the rename itself durable; failure here does not undo the replace.
void syncFolder(int folder) {
    FileDescriptor fd(openat(folder, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (fd) fsync(fd.get());
}

// Runs `body`; when it fails, `cleanup` runs with errno kept as `body` left it.
template <class Body, class Cleanup>
bool orCleanUp(Body body, Cleanup cleanup) {
    if (body()) return true;
    const int error = errno;
    cleanup();
    errno = error;
    return false;
}

bool isFolder(const struct stat& info) { return S_ISDIR(info.st_mode); }

// Removes `name` in `folder` and, for a folder, everything in it first;
// links are unlinked, never followed.
bool removeTreeAt(int folder, const std::string& name) {
    struct stat info {};
    if (fstatat(folder, name.c_str(), &info, AT_SYMLINK_NOFOLLOW) != 0) return errno == ENOENT;
    if (!isFolder(info)) return unlinkat(folder, name.c_str(), 0) == 0 || errno == ENOENT;
    int listFd = openat(folder, name.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (listFd < 0) return false;
    DIR* listing = fdopendir(listFd);
    if (!listing) {
        close(listFd);
        return false;
    }
    std::vector<std::string> names;
    while (dirent* entry = readdir(listing))
        if (std::string_view(entry->d_name) != "." && std::string_view(entry->d_name) != "..")
            names.emplace_back(entry->d_name);
    bool removed = true;
    for (const std::string& inner : names) removed = removeTreeAt(dirfd(listing), inner) && removed;
    closedir(listing);
    return removed && (unlinkat(folder, name.c_str(), AT_REMOVEDIR) == 0 || errno == ENOENT);
}

}  // namespace

void setDeviceRoot(const fs::path& hostDirectory) {
    std::error_code error;
    fs::path absolute = fs::absolute(hostDirectory, error);
    std::lock_guard lock(rootMutex());
    rootStorage() = (error ? hostDirectory : absolute).lexically_normal();
}

const fs::path& deviceRoot() {
    std::lock_guard lock(rootMutex());
    return rootStorage();
}

std::optional<fs::path> hostPath(std::string_view devicePath) {
    auto components = deviceComponents(devicePath);
    if (!components || deviceRoot().empty()) return std::nullopt;
    return underRoot(*components);
}

std::optional<OpenDeviceFile> OpenDeviceFile::open(std::string_view devicePath) {
    auto components = deviceComponents(devicePath);
    if (!components) return std::nullopt;
    FileDescriptor root = openRoot();
    if (!root) return std::nullopt;
    // Non-blocking, so that a FIFO without a writer does not hold the open.
    FileDescriptor fd = openBeneath(root.get(), joined(*components, components->size()), O_RDONLY | O_NONBLOCK);
    struct stat info {};
    if (!fd || fstat(fd.get(), &info) != 0 || !S_ISREG(info.st_mode)) return std::nullopt;
    return OpenDeviceFile(std::move(fd), stampOf(info), deviceRoot(), underRoot(*components).string());
}

bool OpenDeviceFile::unchangedAtItsPath() const {
    struct stat info {};
    return root_.native() == deviceRoot().native() &&
           fstatat(AT_FDCWD, hostPath_.c_str(), &info, AT_SYMLINK_NOFOLLOW) == 0 && S_ISREG(info.st_mode) &&
           stampOf(info) == stamp_;
}

namespace {

// The whole content of an open file from its start, refused past
// kMaxDeviceFileBytes: first by the size it had when opened, then again while
// reading a file that grows.
std::optional<std::string> readBounded(int fd, std::uint64_t sizeWhenOpened, DeviceReadProblem* problem) {
    auto refuse = [&](DeviceReadProblem why) -> std::optional<std::string> {
        if (problem) *problem = why;
        return std::nullopt;
    };
    if (sizeWhenOpened > kMaxDeviceFileBytes) return refuse(DeviceReadProblem::tooLarge);
    // Room for one byte more than the stamp's size: a read that comes back
    // short has reached the end, so a file that did not grow takes one call.
    std::string contents(std::size_t(sizeWhenOpened) + 1, '\0');
    std::size_t have = 0;
    for (;;) {
        if (have == contents.size()) {
            if (have > kMaxDeviceFileBytes) return refuse(DeviceReadProblem::tooLarge);
            contents.resize(std::min(contents.size() * 2, kMaxDeviceFileBytes + 1));
        }
        const std::size_t room = contents.size() - have;
        ssize_t got = pread(fd, contents.data() + have, room, off_t(have));
        if (got < 0 && errno == EINTR) continue;
        if (got < 0) return refuse(DeviceReadProblem::unreadable);
        have += std::size_t(got);
        if (std::size_t(got) < room) break;
    }
    if (have > kMaxDeviceFileBytes) return refuse(DeviceReadProblem::tooLarge);
    contents.resize(have);
    if (problem) *problem = DeviceReadProblem::none;
    return contents;
}

}  // namespace

std::optional<std::string> OpenDeviceFile::contents(DeviceReadProblem* problem) const {
    return readBounded(fd_.get(), std::uint64_t(stamp_.size), problem);
}

std::optional<std::string> readHostFile(const std::filesystem::path& path, DeviceReadProblem* problem) {
    FileDescriptor fd(::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC));
    struct stat status {};
    if (!fd || ::fstat(fd.get(), &status) != 0 || !S_ISREG(status.st_mode)) {
        if (problem) *problem = !fd && errno == ENOENT ? DeviceReadProblem::missing : DeviceReadProblem::cannotOpen;
        return std::nullopt;
    }
    return readBounded(fd.get(), std::uint64_t(status.st_size), problem);
}

// Files are opened non-blocking throughout: a FIFO planted at a path must not
// hold the caller.
DeviceFileLock::DeviceFileLock(std::string_view devicePath) {
    auto placed = place(devicePath, true);
    if (!placed) return;
    FileDescriptor fd = openBeneath(placed->root.get(), placed->relative, O_RDWR | O_CREAT | O_NONBLOCK, 0644);
    if (fd && lockExclusively(fd.get())) fd_ = std::move(fd);
}

bool deviceFileExists(std::string_view devicePath) {
    auto placed = place(devicePath, false);
    struct stat info {};
    return placed && fstatat(placed->folder.get(), placed->name.c_str(), &info, AT_SYMLINK_NOFOLLOW) == 0;
}

bool createEmptyDeviceFile(std::string_view devicePath) {
    auto placed = place(devicePath, true);
    if (!placed) return false;
    FileDescriptor fd = openBeneath(placed->root.get(), placed->relative, O_WRONLY | O_CREAT | O_NONBLOCK, 0644);
    return bool(fd);
}

std::optional<std::string> readDeviceFile(std::string_view devicePath, DeviceReadProblem* problem) {
    auto file = OpenDeviceFile::open(devicePath);
    if (!file) {
        if (problem) *problem = deviceFileExists(devicePath) ? DeviceReadProblem::cannotOpen : DeviceReadProblem::missing;
        return std::nullopt;
    }
    return file->contents(problem);
}

bool replaceDeviceFile(std::string_view devicePath, std::string_view contents) {
    auto placed = place(devicePath, true);
    if (!placed) return false;
    const int folder = placed->folder.get();
    sweepTemporaries(folder, placed->name);
    auto temporary = createTemporary(folder, placed->name);
    if (!temporary) return false;
    // Named references, not a structured binding: clang 14 lets no lambda capture one.
    const FileDescriptor& fd = temporary->first;
    const std::string& name = temporary->second;
    const bool replaced = orCleanUp(
        [&] {
            return writeAll(fd.get(), contents) && fchmod(fd.get(), modeFor(folder, placed->name)) == 0 &&
                   fsync(fd.get()) == 0 && renameat(folder, name.c_str(), folder, placed->name.c_str()) == 0;
        },
        [&] { unlinkat(folder, name.c_str(), 0); });
    if (replaced) syncFolder(folder);
    return replaced;
}

bool renameDeviceFileNoReplace(std::string_view from, std::string_view to) {
    auto source = place(from, false);
    auto target = place(to, true);
    return source && target &&
           renameat2(source->folder.get(), source->name.c_str(), target->folder.get(), target->name.c_str(),
                     RENAME_NOREPLACE) == 0;
}

bool removeDeviceFile(std::string_view devicePath) {
    auto placed = place(devicePath, false);
    return placed && unlinkat(placed->folder.get(), placed->name.c_str(), 0) == 0;
}

std::optional<DeviceFileStamp> deviceFileStamp(std::string_view devicePath) {
    auto components = deviceComponents(devicePath);
    FileDescriptor root = openRoot();
    if (!components || !root) return std::nullopt;
    FileDescriptor fd = openBeneath(root.get(), joined(*components, components->size()), O_PATH);
    struct stat info {};
    if (!fd || fstat(fd.get(), &info) != 0) return std::nullopt;
    return stampOf(info);
}

std::optional<std::vector<DeviceFolderEntry>> listDeviceFolder(std::string_view devicePath) {
    auto components = deviceComponents(devicePath);
    FileDescriptor root = openRoot();
    if (!components || !root) return std::nullopt;
    const std::string relative = joined(*components, components->size());
    FileDescriptor fd = openBeneath(root.get(), relative, O_RDONLY | O_DIRECTORY);
    DIR* listing = fd ? fdopendir(fd.get()) : nullptr;
    if (!listing) return std::nullopt;
    fd.release();
    std::vector<DeviceFolderEntry> entries;
    while (dirent* entry = readdir(listing)) {
        const std::string_view name = entry->d_name;
        if (name == "." || name == "..") continue;
        bool folder = entry->d_type == DT_DIR;
        if (entry->d_type == DT_LNK || entry->d_type == DT_UNKNOWN) {
            struct stat info {};
            FileDescriptor target = openBeneath(root.get(), relative + "/" + std::string(name), O_PATH);
            folder = target && fstat(target.get(), &info) == 0 && isFolder(info);
        }
        entries.push_back({std::string(name), folder});
    }
    closedir(listing);
    return entries;
}

bool createDeviceFolder(std::string_view devicePath) {
    auto components = deviceComponents(devicePath);
    FileDescriptor root = openRoot(true);
    if (!components || !root) return false;
    return bool(makeFolders(root.get(), *components, components->size()));
}

bool removeDeviceTree(std::string_view devicePath) {
    auto placed = place(devicePath, false);
    if (!placed) return errno == ENOENT;
    return removeTreeAt(placed->folder.get(), placed->name);
}

bool setDeviceFileModified(std::string_view devicePath, const timespec& modified) {
    auto placed = place(devicePath, false);
    if (!placed) return false;
    const timespec times[2] = {modified, modified};
    return utimensat(placed->folder.get(), placed->name.c_str(), times, AT_SYMLINK_NOFOLLOW) == 0;
}

}  // namespace foundation
