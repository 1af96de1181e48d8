/*
 * Maps stored keys to the groups that announce them and posts one system-wide notification per
 * group. A writer's keys are looked up in the key table, reduced to a list of distinct groups, and
 * that list drives the posting loop.
 */
#include "contract/ChangeNotifications.h"

#include "contract/SettingsKeys.h"
#include "platform/foundation/Notifications.h"

#include <algorithm>

namespace contract {

std::string_view notificationName(ChangeGroup group) {
    switch (group) {
        case ChangeGroup::Carousel: return "OrreryCarouselChangeNotification";
        case ChangeGroup::Label: return "OrreryLabelChangeNotification";
        case ChangeGroup::Apps: return "OrreryAppsChangedNotification";
        case ChangeGroup::Badge: return "OrreryBadgeChangeNotification";
        case ChangeGroup::Color: return "OrreryColorChangeNotification";
        case ChangeGroup::Dock: return "OrreryDockChangedNotification";
    }
    // Reached only by a value outside the six enumerators.
    return {};
}

std::optional<ChangeGroup> groupOfKey(std::string_view storedKey) {
    const KeyDescriptor* entry = keyDescriptor(storedKey);
    return entry ? entry->group : std::nullopt;
}

std::vector<ChangeGroup> groupsOfKeys(std::span<const std::string> storedKeys) {
    std::vector<ChangeGroup> groups;
    // Looping over the groups rather than the keys gives both the fixed order and the single
    // mention: one Dock key followed by two Carousel keys yields Carousel, Dock.
    for (ChangeGroup group : kImportNotificationOrder) {
        // A key without a group compares as an empty optional, which equals no group.
        const bool touched = std::any_of(storedKeys.begin(), storedKeys.end(),
                                         [&](const std::string& key) { return groupOfKey(key) == group; });
        if (touched) groups.push_back(group);
    }
    return groups;
}

void postChangeNotifications(std::span<const ChangeGroup> groups) {
    auto& center = foundation::systemNotificationCenter();
    // Duplicates are not removed here: a group listed twice is posted twice.
    for (ChangeGroup group : groups) center.post(std::string(notificationName(group)));
}

void postChangesForKeys(std::span<const std::string> storedKeys) {
    postChangeNotifications(groupsOfKeys(storedKeys));
}

}  // namespace contract
