// The six system-wide change notifications. A writer updates the settings
// file first, then posts the name of each group of keys it touched; the
// receivers re-read the file. A notification carries no data.
#pragma once

#include <array>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace contract {

enum class ChangeGroup { Carousel, Label, Apps, Badge, Color, Dock };

std::string_view notificationName(ChangeGroup group);

// The group that covers a stored key (per-orientation keys with their suffix),
// or nothing for keys that no notification announces.
std::optional<ChangeGroup> groupOfKey(std::string_view storedKey);

// "Reset to Defaults" announces these, in this order, and nothing else.
inline constexpr std::array kResetNotificationOrder{
    ChangeGroup::Carousel, ChangeGroup::Apps, ChangeGroup::Badge, ChangeGroup::Color, ChangeGroup::Label};
// The import announces the reset's five, then the dock's metrics.
inline constexpr std::array kImportNotificationOrder{ChangeGroup::Carousel, ChangeGroup::Apps,
                                                     ChangeGroup::Badge,    ChangeGroup::Color,
                                                     ChangeGroup::Label,    ChangeGroup::Dock};

// The groups of the given keys, each once, in the import's order.
std::vector<ChangeGroup> groupsOfKeys(std::span<const std::string> storedKeys);

// Posts each group's name on the system-wide centre, in the given order.
void postChangeNotifications(std::span<const ChangeGroup> groups);
// Posts the groups of the keys a writer has just stored, each once.
void postChangesForKeys(std::span<const std::string> storedKeys);

}  // namespace contract
