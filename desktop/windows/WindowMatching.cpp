#include "desktop/windows/WindowMatching.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string_view>

namespace desktop {

namespace {

// A process's environment is read up to this much.
constexpr std::size_t kMaxEnvironmentBytes = 256 * 1024;

bool sameText(std::string_view a, std::string_view b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](unsigned char x, unsigned char y) {
               return std::tolower(x) == std::tolower(y);
           });
}

bool classIs(const TopLevelWindow& window, std::string_view name) {
    return !name.empty() && (sameText(window.wmClass, name) || sameText(window.wmInstance, name));
}

bool classNamesId(const TopLevelWindow& window, const std::string& id) {
    auto dot = id.rfind('.');
    return classIs(window, id) || (dot != std::string::npos && classIs(window, std::string_view(id).substr(dot + 1)));
}

std::string basename(std::string path) {
    const std::string deleted = " (deleted)";  // the program was replaced while it runs
    if (path.ends_with(deleted)) path.resize(path.size() - deleted.size());
    return std::filesystem::path(path).filename().string();
}

// What the process that owns a window says of itself.
struct ProcessFacts {
    std::string launchedDesktopFile;  // from GIO's launch, when it was launched so
    std::string program;              // the basename of its executable

    explicit ProcessFacts(int pid) {
        if (pid <= 0) return;
        auto dir = std::filesystem::path("/proc") / std::to_string(pid);
        std::error_code error;
        program = basename(std::filesystem::read_symlink(dir / "exe", error).string());
        readEnvironment(dir / "environ", pid);
    }

    // GIO marks what it launches with the desktop file and the launched pid;
    // children that inherit the mark have another pid and are not the entry.
    void readEnvironment(const std::filesystem::path& file, int pid) {
        std::ifstream in(file, std::ios::binary);
        std::string text(kMaxEnvironmentBytes, '\0');
        in.read(text.data(), std::streamsize(text.size()));
        text.resize(std::size_t(in.gcount()));
        std::string desktopFile, launchedPid;
        for (std::size_t start = 0; start < text.size();) {
            std::size_t end = std::min(text.find('\0', start), text.size());
            std::string_view variable(text.data() + start, end - start);
            if (variable.starts_with("GIO_LAUNCHED_DESKTOP_FILE="))
                desktopFile = variable.substr(variable.find('=') + 1);
            else if (variable.starts_with("GIO_LAUNCHED_DESKTOP_FILE_PID="))
                launchedPid = variable.substr(variable.find('=') + 1);
            start = end + 1;
        }
        if (launchedPid.empty() || launchedPid == std::to_string(pid)) launchedDesktopFile = desktopFile;
    }
};

template <typename Matches>
const DesktopApplication* firstMatching(const std::vector<DesktopApplication>& applications, Matches matches) {
    auto it = std::find_if(applications.begin(), applications.end(), matches);
    return it != applications.end() ? &*it : nullptr;
}

}  // namespace

const DesktopApplication* applicationForWindow(const TopLevelWindow& window,
                                               const std::vector<DesktopApplication>& applications) {
    if (auto* found = firstMatching(applications, [&](const auto& a) { return classIs(window, a.startupWMClass); }))
        return found;
    if (auto* found = firstMatching(applications, [&](const auto& a) { return classNamesId(window, a.id); }))
        return found;
    ProcessFacts process(window.pid);
    if (!process.launchedDesktopFile.empty())
        if (auto* found = firstMatching(applications,
                                        [&](const auto& a) { return a.path == process.launchedDesktopFile; }))
            return found;
    if (process.program.empty()) return nullptr;
    return firstMatching(applications, [&](const auto& a) { return basename(a.executable) == process.program; });
}

std::set<std::string> runningApplicationIds(const std::vector<TopLevelWindow>& windows,
                                            const std::vector<DesktopApplication>& applications) {
    std::set<std::string> ids;
    for (const auto& window : windows)
        if (const auto* application = applicationForWindow(window, applications)) ids.insert(application->id);
    return ids;
}

std::optional<std::uint32_t> windowForApplication(const std::string& id, const std::vector<TopLevelWindow>& windows,
                                                  const std::vector<DesktopApplication>& applications) {
    for (const auto& window : windows) {
        const auto* application = applicationForWindow(window, applications);
        if (application && application->id == id) return window.id;
    }
    return std::nullopt;
}

}  // namespace desktop
