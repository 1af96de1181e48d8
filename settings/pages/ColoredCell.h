// A row whose title is drawn in the row's `color` and aligned by its `align`,
// spanning the whole row so that centring is relative to the row.
#pragma once

#include "settings/host/TableCell.h"

namespace settings::pages {

class PSColoredCell : public host::PSTableCell {
public:
    using PSTableCell::PSTableCell;
    const char* className() const override { return "PSColoredCell"; }
    // Re-applies colour, alignment and frame on every access.
    ui::Label& titleLabel() override;
    void layoutSubviews() override;
};

// "left", "center" and "right"; anything else is left.
ui::TextAlignment alignmentFromText(const std::optional<std::string>& align);

}  // namespace settings::pages
