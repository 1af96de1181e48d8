// The desktop's top-level application windows, from the window system.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace desktop {

struct TopLevelWindow {
    std::uint32_t id = 0;
    std::string wmClass, wmInstance;  // WM_CLASS: class and instance
    int pid = 0;                      // 0 when the window does not say
};

class RunningWindows {
public:
    virtual ~RunningWindows() = default;
    // The application windows (no docks, none that skip the task bar, none of
    // this process), in the window manager's order.
    virtual std::vector<TopLevelWindow> windows() const = 0;
    // Asks the window manager to raise and focus `window`.
    virtual void activate(std::uint32_t window) = 0;
    // Called on the loop after windows() has changed.
    virtual void onChanged(std::function<void()> handler) = 0;
};

}  // namespace desktop
