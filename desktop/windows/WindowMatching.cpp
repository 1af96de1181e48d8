#include "desktop/windows/WindowMatching.h"

namespace desktop {

const DesktopApplication* applicationForWindow(const TopLevelWindow&, const std::vector<DesktopApplication>&) {
    return nullptr;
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
