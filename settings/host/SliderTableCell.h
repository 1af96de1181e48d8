// A slider row: a slider across the row between the row's `min` and `max`,
// with the value beside it when `showValue` is set. Every change during a
// drag calls the row's write operation with the slider's value.
#pragma once

#include "platform/ui/Label.h"
#include "platform/ui/Slider.h"
#include "settings/host/TableCell.h"

namespace settings::host {

class PSSliderTableCell : public PSTableCell {
public:
    static constexpr double valueWidth = 44;

    PSSliderTableCell(ui::TableViewCellStyle style, std::string reuseIdentifier, PSSpecifier::Ptr specifier);
    const char* className() const override { return "PSSliderTableCell"; }
    void refreshCellContents() override;
    ui::Control::Ptr control() const override { return slider_; }
    const ui::Slider::Ptr& slider() const { return slider_; }
    const ui::Label::Ptr& valueLabel() const { return valueLabel_; }
    void layoutSubviews() override;

private:
    void showValue();
    bool showsValue() const;

    ui::Slider::Ptr slider_;
    ui::Label::Ptr valueLabel_;
};

}  // namespace settings::host
