// The import/export row: an "Import" and an "Export" button side by side.
#pragma once

#include "platform/ui/Button.h"
#include "settings/host/TableCell.h"

namespace settings::exchange {

class PSIECell : public host::PSTableCell {
public:
    PSIECell(ui::TableViewCellStyle style, std::string reuseIdentifier, host::PSSpecifier::Ptr specifier);
    const char* className() const override { return "PSIECell"; }

    const ui::Button::Ptr& importBtn() const { return importBtn_; }
    void setImportBtn(ui::Button::Ptr button) { importBtn_ = std::move(button); }
    const ui::Button::Ptr& exportBtn() const { return exportBtn_; }
    void setExportBtn(ui::Button::Ptr button) { exportBtn_ = std::move(button); }

    void layoutSubviews() override;

private:
    void place(ui::Size row);
    ui::Button::Ptr importBtn_, exportBtn_;
    bool placed_ = false;
};

// Registers "PSIECell" with the settings host.
void registerIECell();

}  // namespace settings::exchange
