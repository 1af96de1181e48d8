// An on/off row whose switch shows the accent colour when on.
#pragma once

#include "settings/host/TableCell.h"

namespace settings::pages {

class PSOrrerySwitch : public host::PSSwitchTableCell {
public:
    PSOrrerySwitch(ui::TableViewCellStyle style, std::string reuseIdentifier, host::PSSpecifier::Ptr specifier);
    const char* className() const override { return "PSOrrerySwitch"; }
};

}  // namespace settings::pages
