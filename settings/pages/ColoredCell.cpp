/*
 * Draws a row's title in the colour and alignment its specifier carries, and stretches the title
 * over the whole content view both when it is fetched and after a layout pass.
 */
#include "settings/pages/ColoredCell.h"

namespace settings::pages {

ui::TextAlignment alignmentFromText(const std::optional<std::string>& align) {
    if (align == "center") return ui::TextAlignment::center;
    if (align == "right") return ui::TextAlignment::right;
    return ui::TextAlignment::left;
}

ui::Label& PSColoredCell::titleLabel() {
    ui::Label& title = textLabel();
    if (auto colour = specifier()->propertyForKey("color").as<host::ColorValue>()) title.setTextColor(colour->color());
    title.setTextAlignment(alignmentFromText(host::textProperty(*specifier(), "align")));
    title.setFrame(contentView().bounds());
    return title;
}

void PSColoredCell::layoutSubviews() {
    PSTableCell::layoutSubviews();
    // Set after the base layout, so that this frame is the one that stands.
    textLabel().setFrame(contentView().bounds());
}

}  // namespace settings::pages
