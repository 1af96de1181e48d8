/*
 * Turns the stored hold action codes into a list without repeats or unknown codes and applies the
 * user's moves to it. Only the enabled codes are kept; the disabled ones are worked out from the
 * row table whenever they are asked for, so the two sections cannot disagree. The enabled list
 * holds at least one code from construction on, and move relies on that.
 */
#include "settings/editors/HoldActions.h"

#include "contract/SettingsFile.h"
#include "contract/ValueConversion.h"
#include "settings/editors/IdentifierLists.h"

#include <algorithm>
#include <array>

namespace settings::editors {

namespace {

using Opens = HoldActionRow::Opens;

// A row's index has to equal its code, since holdActionRow indexes the table by code. The
// ascending order of disabledCodes comes from this order as well.
constexpr std::array<HoldActionRow, 5> kRows{{
    {0, "Default (OFF)", "Default.jpg", Opens::nothing},
    {1, "Display Badged Items", "Badged.jpg", Opens::badgeSettings},
    {2, "Display Favorites", "Favorited.jpg", Opens::favorites},
    {3, "Display Badged Items and Default", "BadgedDefault.jpg", Opens::badgeSettings},
    {4, "Display Running Apps", "Running.jpg", Opens::nothing},
}};

// The stored codes, as integers; nothing when there is no stored list.
std::optional<HoldCodes> storedHoldCodes() {
    const auto settings = contract::readSettings();
    const foundation::PlistValue* value = settings ? contract::valueForKey(*settings, "enabledLongHold") : nullptr;
    const foundation::PlistArray* stored = value ? value->array() : nullptr;
    if (!stored) return std::nullopt;
    HoldCodes codes;
    for (const foundation::PlistValue& element : *stored)
        if (auto code = contract::toInteger(&element)) codes.push_back(*code);
    return codes;
}

bool contains(const HoldCodes& codes, std::int64_t code) {
    return std::find(codes.begin(), codes.end(), code) != codes.end();
}

}  // namespace

const HoldActionRow* holdActionRow(std::int64_t code) {
    return code >= 0 && code < static_cast<std::int64_t>(kRows.size()) ? &kRows[static_cast<std::size_t>(code)]
                                                                       : nullptr;
}

HoldCodes sanitizedHoldCodes(const std::optional<HoldCodes>& stored) {
    HoldCodes codes;
    // With [7, 2, 2, 0] stored, 7 has no row and the second 2 is a repeat, which leaves [2, 0].
    for (std::int64_t code : stored.value_or(HoldCodes{}))
        if (holdActionRow(code) && !contains(codes, code)) codes.push_back(code);
    if (codes.empty()) codes.push_back(0);
    return codes;
}

HoldActions::HoldActions() : enabledLongHold_(sanitizedHoldCodes(storedHoldCodes())) {}

HoldCodes HoldActions::disabledCodes() const {
    HoldCodes codes;
    for (const HoldActionRow& row : kRows)
        if (!contains(enabledLongHold_, row.code)) codes.push_back(row.code);
    return codes;
}

std::int64_t HoldActions::rowCount(std::int64_t section) const {
    if (section == 0) return static_cast<std::int64_t>(enabledLongHold_.size());
    return section == 1 ? static_cast<std::int64_t>(disabledCodes().size()) : 0;
}

std::optional<std::int64_t> HoldActions::codeAt(const ui::IndexPath& path) const {
    if (path.row < 0 || path.row >= rowCount(path.section)) return std::nullopt;
    const auto row = static_cast<std::size_t>(path.row);
    return path.section == 0 ? enabledLongHold_[row] : disabledCodes()[row];
}

ui::IndexPath HoldActions::moveTarget(const ui::IndexPath& source, const ui::IndexPath& proposed) {
    return canMove(source) && canMove(proposed) ? proposed : source;
}

void HoldActions::move(const ui::IndexPath& from, const ui::IndexPath& to) {
    const auto code = codeAt(from);
    // moveTarget gives back `from` when either end is the pinned row, so comparing its answer with
    // `to` refuses those moves even if the caller did not ask it first.
    if (!code || from == to || moveTarget(from, to) != to || to.section > 1) return;
    std::erase(enabledLongHold_, *code);
    // A drop in section 1 needs no insertion: the code turns up in disabledCodes at its ascending
    // place, whatever row it was dropped on.
    if (to.section == 0) {
        // The row counts in the list without the moved code: moving row 1 of [0, 2, 4] to row 2
        // leaves [0, 4] and inserts at 2, giving [0, 4, 2]. The lower bound keeps the pinned code
        // first, and since that code cannot be removed the size is at least 1, as clamp needs.
        const auto at = std::clamp<std::int64_t>(to.row, 1, static_cast<std::int64_t>(enabledLongHold_.size()));
        enabledLongHold_.insert(enabledLongHold_.begin() + at, *code);
    }
    saveNewOrder();
}

void HoldActions::saveNewOrder() const {
    saveListAndNotify("enabledLongHold", {enabledLongHold_.begin(), enabledLongHold_.end()});
}

}  // namespace settings::editors
