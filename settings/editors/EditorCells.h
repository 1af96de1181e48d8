// The editors' row cells. Each application or action row shows its reorder
// handle beside its insert or delete control; the platform's cell already
// lays both out side by side, so the cells only name their kind.
#pragma once

#include "platform/ui/TableViewCell.h"

namespace settings::editors {

class OrreryEnabledAppCell : public ui::TableViewCell {
public:
    static constexpr const char* kReuseIdentifier = "OrreryEnabledAppCell";
    using ui::TableViewCell::TableViewCell;
    const char* className() const override { return "OrreryEnabledAppCell"; }
};

class OrreryFavAppCell : public ui::TableViewCell {
public:
    static constexpr const char* kReuseIdentifier = "OrreryFavAppCell";
    using ui::TableViewCell::TableViewCell;
    const char* className() const override { return "OrreryFavAppCell"; }
};

class OrreryHoldAppCell : public ui::TableViewCell {
public:
    static constexpr const char* kReuseIdentifier = "OrreryHoldAppCell";
    using ui::TableViewCell::TableViewCell;
    const char* className() const override { return "OrreryHoldAppCell"; }
};

}  // namespace settings::editors
