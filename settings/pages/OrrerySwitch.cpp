/*
 * Tints the row's switch once, at construction, after the base class is built; if control() is
 * null or no ui::Switch, nothing is tinted.
 */
#include "settings/pages/OrrerySwitch.h"

#include "platform/ui/Switch.h"
#include "settings/pages/PageTheme.h"

namespace settings::pages {

PSOrrerySwitch::PSOrrerySwitch(ui::TableViewCellStyle style, std::string reuseIdentifier,
                               host::PSSpecifier::Ptr specifier)
    : PSSwitchTableCell(style, std::move(reuseIdentifier), std::move(specifier)) {
    if (auto onOff = std::dynamic_pointer_cast<ui::Switch>(control())) onOff->setOnTintColor(kAccentColor);
}

}  // namespace settings::pages
