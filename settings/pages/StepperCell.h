// A row with a stepper and a number label, bound to one integer-like setting:
// through the row's read and write operations when it has them, else straight
// to the key of its `defaults` file.
#pragma once

#include "platform/ui/Label.h"
#include "platform/ui/Stepper.h"
#include "settings/host/TableCell.h"

namespace settings::pages {

class PSStepperCell : public host::PSTableCell {
public:
    PSStepperCell(ui::TableViewCellStyle style, std::string reuseIdentifier, host::PSSpecifier::Ptr specifier);
    const char* className() const override { return "PSStepperCell"; }

    const ui::Stepper::Ptr& stepper() const { return stepper_; }
    void setStepper(ui::Stepper::Ptr stepper) { stepper_ = std::move(stepper); }
    const ui::Label::Ptr& label() const { return label_; }
    void setLabel(ui::Label::Ptr label) { label_ = std::move(label); }

    void layoutSubviews() override;
    void stepperPressed();
    // The label's text; before the first layout, the value the row holds.
    std::string displayedValue() const override;
    ui::Control::Ptr control() const override { return stepper_; }

private:
    void place(ui::Size row);
    void configure();
    void showValue();
    void loadValue();
    std::optional<double> heldValue() const;
    std::optional<double> steppable(std::optional<double> value) const;

    ui::Stepper::Ptr stepper_;
    ui::Label::Ptr label_;
    bool placed_ = false;
};

}  // namespace settings::pages
