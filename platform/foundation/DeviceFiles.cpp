#include "platform/foundation/DeviceFiles.h"

#include <cerrno>
#include <mutex>
#include <system_error>
#include <vector>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace foundation {

namespace fs = std::filesystem;

namespace {

std::mutex& rootMutex() {
    static std::mutex mutex;
    return mutex;
}

fs::path& rootStorage() {
    static fs::path root;
    return root;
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

bool makeParentFolders(const fs::path& file) {
    std::error_code error;
    fs::create_directories(file.parent_path(), error);
    return !error;
}

// New files get the old file's permission bits, or rw-r--r-- for a first write.
mode_t modeFor(const fs::path& target) {
    struct stat info {};
    if (stat(target.c_str(), &info) == 0 && S_ISREG(info.st_mode)) return info.st_mode & 07777;
    return 0644;
}

// Makes the rename itself durable; failure here does not undo the replace.
void syncFolder(const fs::path& folder) {
    int fd = open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    fsync(fd);
    close(fd);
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
    if (devicePath.empty() || devicePath.front() != '/') return std::nullopt;
    if (devicePath.find('\0') != std::string_view::npos) return std::nullopt;
    const fs::path& root = deviceRoot();
    if (root.empty()) return std::nullopt;

    std::vector<std::string_view> components;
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
        components.push_back(component);
    }
    fs::path result = root;
    for (auto component : components) result /= fs::path(std::string(component));
    return result;
}

bool deviceFileExists(std::string_view devicePath) {
    auto path = hostPath(devicePath);
    std::error_code error;
    return path && fs::exists(*path, error);
}

bool createEmptyDeviceFile(std::string_view devicePath) {
    auto path = hostPath(devicePath);
    if (!path || !makeParentFolders(*path)) return false;
    int fd = open(path->c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0644);
    if (fd < 0) return false;
    return close(fd) == 0;
}

std::optional<std::string> readDeviceFile(std::string_view devicePath) {
    auto path = hostPath(devicePath);
    if (!path) return std::nullopt;
    int fd = open(path->c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return std::nullopt;
    struct stat info {};
    if (fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        close(fd);
        return std::nullopt;
    }
    std::string contents;
    char buffer[65536];
    for (;;) {
        ssize_t got = read(fd, buffer, sizeof buffer);
        if (got < 0 && errno == EINTR) continue;
        if (got < 0) {
            close(fd);
            return std::nullopt;
        }
        if (got == 0) break;
        contents.append(buffer, std::size_t(got));
    }
    close(fd);
    return contents;
}

bool replaceDeviceFile(std::string_view devicePath, std::string_view contents) {
    auto target = hostPath(devicePath);
    // The root itself is no file; its temporary would land outside the root.
    if (!target || *target == deviceRoot() || !makeParentFolders(*target)) return false;

    std::string temporary = (target->parent_path() / ("." + target->filename().string() + ".XXXXXX")).string();
    int fd = mkostemp(temporary.data(), O_CLOEXEC);
    if (fd < 0) return false;
    bool written = writeAll(fd, contents) && fchmod(fd, modeFor(*target)) == 0 && fsync(fd) == 0;
    bool closed = close(fd) == 0;
    if (!written || !closed || rename(temporary.c_str(), target->c_str()) != 0) {
        unlink(temporary.c_str());
        return false;
    }
    syncFolder(target->parent_path());
    return true;
}

bool removeDeviceFile(std::string_view devicePath) {
    auto path = hostPath(devicePath);
    return path && unlink(path->c_str()) == 0;
}

}  // namespace foundation
