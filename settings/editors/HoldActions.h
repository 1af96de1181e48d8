// The hold actions editor's list, apart from any table: the enabled hold
// action codes in the order the dock steps through them (the settings key
// `enabledLongHold`), the first of them pinned, and the other codes, always
// ascending. Every move writes the list and tells the dock.
#pragma once

#include "platform/ui/TableView.h"

#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

namespace settings::editors {

using HoldCodes = std::vector<std::int64_t>;

// What a row of a hold action shows and what selecting it opens.
struct HoldActionRow {
    std::int64_t code;
    std::string_view title;
    std::string_view image;  // a file of the bundle
    enum class Opens { nothing, badgeSettings, favorites } opens;
};

// The row of a code; nothing outside 0 to 4.
const HoldActionRow* holdActionRow(std::int64_t code);

// A stored list as the page can show it: the first occurrence of each code
// from 0 to 4, in stored order; elements that are no number, codes outside
// 0 to 4 and repeats are left out. An empty result is [0].
HoldCodes sanitizedHoldCodes(const std::optional<HoldCodes>& stored);

class HoldActions {
public:
    // The stored list, made sound (nothing is written until the user moves a row).
    HoldActions();

    const HoldCodes& enabledLongHold() const { return enabledLongHold_; }
    // The codes 0 to 4 that are not enabled, ascending.
    HoldCodes disabledCodes() const;
    std::int64_t rowCount(std::int64_t section) const;
    // The code a row stands for, or nothing.
    std::optional<std::int64_t> codeAt(const ui::IndexPath& path) const;

    // The first enabled row (the resting action) stays where it is.
    static bool canMove(const ui::IndexPath& path) { return path != ui::IndexPath{0, 0}; }
    // Nothing goes onto or comes from the first enabled row: the move snaps back.
    static ui::IndexPath moveTarget(const ui::IndexPath& source, const ui::IndexPath& proposed);
    // A drop in section 1 disables the code; a drop in section 0 enables it there.
    void move(const ui::IndexPath& from, const ui::IndexPath& to);
    void saveNewOrder() const;

private:
    HoldCodes enabledLongHold_;
};

}  // namespace settings::editors
