// Badge counts that applications announce on the session bus with the
// launcher-entry signal, kept per application while their sender is on the bus.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace foundation {
class RunLoop;
}

namespace desktop {

class LauncherEntryBadges {
public:
    // id: the desktop-file ID without ".desktop"; visibleCount: null when the
    // count is hidden, cleared, or its sender has left the bus.
    using BadgeHandler = std::function<void(const std::string& id, std::optional<std::int64_t> visibleCount)>;

    // Subscribes on the session bus and serves it on `loop`. Null with a
    // message in `error` when there is no session bus.
    static std::unique_ptr<LauncherEntryBadges> connect(foundation::RunLoop& loop, std::string& error);
    ~LauncherEntryBadges();

    // Called on the loop each time an application's visible count changes.
    void onBadge(BadgeHandler handler);
    // The visible count of `id` now.
    std::optional<std::int64_t> visibleCount(const std::string& id) const;

    struct Impl;
    explicit LauncherEntryBadges(std::unique_ptr<Impl> impl);

private:
    std::unique_ptr<Impl> impl_;
};

}  // namespace desktop
