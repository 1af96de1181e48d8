// Which desktop application a window belongs to: its entry's StartupWMClass,
// then WM_CLASS against the ID, then the process that owns the window.
#pragma once

#include "desktop/applications/DesktopApplications.h"
#include "desktop/windows/RunningWindows.h"

#include <cstdint>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace desktop {

// The application of `window`, or null when none matches.
const DesktopApplication* applicationForWindow(const TopLevelWindow& window,
                                               const std::vector<DesktopApplication>& applications);

// The IDs of the applications that have at least one window.
std::set<std::string> runningApplicationIds(const std::vector<TopLevelWindow>& windows,
                                            const std::vector<DesktopApplication>& applications);

// The first window of application `id`, to activate instead of launching it.
std::optional<std::uint32_t> windowForApplication(const std::string& id,
                                                  const std::vector<TopLevelWindow>& windows,
                                                  const std::vector<DesktopApplication>& applications);

}  // namespace desktop
