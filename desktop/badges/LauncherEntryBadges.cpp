#include "desktop/badges/LauncherEntryBadges.h"

namespace desktop {

struct LauncherEntryBadges::Impl {
    BadgeHandler handler;
};

std::unique_ptr<LauncherEntryBadges> LauncherEntryBadges::connect(foundation::RunLoop&, std::string& error) {
    error = "no session bus";
    return nullptr;
}

LauncherEntryBadges::LauncherEntryBadges(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}
LauncherEntryBadges::~LauncherEntryBadges() = default;
void LauncherEntryBadges::onBadge(BadgeHandler handler) { impl_->handler = std::move(handler); }
std::optional<std::int64_t> LauncherEntryBadges::visibleCount(const std::string&) const { return std::nullopt; }

}  // namespace desktop
