/*
 * Reads, rearranges and writes the ordered lists the editors share. Reading tells a missing list
 * (nothing) from a stored empty one (an empty list), which leaves the fallback to the caller.
 */
#include "settings/editors/IdentifierLists.h"

#include "contract/ChangeNotifications.h"
#include "contract/SettingsFile.h"

#include <algorithm>
#include <array>

namespace settings::editors {

std::optional<IdentifierList> readIdentifierList(const std::optional<foundation::PlistDict>& settings,
                                                 const std::string& key) {
    if (!settings) return std::nullopt;
    auto it = settings->find(key);
    const foundation::PlistArray* stored = it == settings->end() ? nullptr : it->second.array();
    if (!stored) return std::nullopt;
    IdentifierList list;
    for (const foundation::PlistValue& element : *stored)
        if (const std::string* text = element.string()) list.push_back(*text);
    return list;
}

void moveIdentifier(IdentifierList& from, std::int64_t fromRow, IdentifierList& to, std::int64_t toRow) {
    if (fromRow < 0 || fromRow >= static_cast<std::int64_t>(from.size())) return;
    // A copy, because the erase below would otherwise compare against an element of the very list
    // it is shifting.
    const std::string moved = from[static_cast<std::size_t>(fromRow)];
    std::erase(from, moved);
    // Measured after the removal, which matters when both lists are one: moving row 0 of [A, B, C]
    // to row 2 leaves [B, C] and inserts at 2, giving [B, C, A].
    const auto at = static_cast<std::size_t>(std::clamp<std::int64_t>(toRow, 0, static_cast<std::int64_t>(to.size())));
    to.insert(to.begin() + static_cast<std::ptrdiff_t>(at), moved);
}

void saveListAndNotify(const std::string& key, foundation::PlistArray list) {
    // Written before the notification goes out, so a listener that rereads the settings on hearing
    // it does so after the write.
    contract::updateSettings({{key, foundation::PlistValue(std::move(list))}});
    contract::postChangeNotifications(std::array{contract::ChangeGroup::Apps});
}

foundation::PlistArray plistArray(const IdentifierList& identifiers) {
    return {identifiers.begin(), identifiers.end()};
}

}  // namespace settings::editors
