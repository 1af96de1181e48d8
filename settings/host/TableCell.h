// The cells of the settings host: every row is drawn by a PSTableCell (or a
// subclass named by the row's `cellClass`), which holds its row description
// and shows the row's title, value and control.
#pragma once

#include "platform/ui/Control.h"
#include "platform/ui/SegmentedControl.h"
#include "platform/ui/TableViewCell.h"
#include "settings/host/RowDescription.h"

#include <string>

namespace settings::host {

class PSTableCell : public ui::TableViewCell {
public:
    using Ptr = std::shared_ptr<PSTableCell>;
    PSTableCell(ui::TableViewCellStyle style, std::string reuseIdentifier, PSSpecifier::Ptr specifier);
    const char* className() const override { return "PSTableCell"; }

    const PSSpecifier::Ptr& specifier() const { return specifier_; }
    // A reused cell takes another row of the same class and kind.
    void setSpecifier(PSSpecifier::Ptr specifier);
    // Shows the row's title, enabled state and current value again.
    virtual void refreshCellContents();
    // The title label as the row wants it drawn (subclasses restyle it here).
    virtual ui::Label& titleLabel() { return textLabel(); }
    // What the row shows as its value, "" when it shows none.
    virtual std::string displayedValue() const;
    // The row's control (a switch, a stepper), or null.
    virtual ui::Control::Ptr control() const { return nullptr; }
    // Button rows draw their title in the tint.
    void tintColorDidChange() override;

protected:
    // The value to show: the row's read operation, else its `default`.
    runtime::Value currentValue() const;

private:
    PSSpecifier::Ptr specifier_;
};

// An on/off row: its control is a switch in the accessory place; a flip
// calls the row's write operation with the new state.
class PSSwitchTableCell : public PSTableCell {
public:
    PSSwitchTableCell(ui::TableViewCellStyle style, std::string reuseIdentifier, PSSpecifier::Ptr specifier);
    const char* className() const override { return "PSSwitchTableCell"; }
    void refreshCellContents() override;
    std::string displayedValue() const override;
    ui::Control::Ptr control() const override { return control_; }

private:
    ui::Control::Ptr control_;
};

// A segmented row: its control is a segmented control of the row's titles
// across the row; choosing a segment calls the row's write operation with
// that segment's value.
class PSSegmentTableCell : public PSTableCell {
public:
    PSSegmentTableCell(ui::TableViewCellStyle style, std::string reuseIdentifier, PSSpecifier::Ptr specifier);
    const char* className() const override { return "PSSegmentTableCell"; }
    void refreshCellContents() override;
    std::string displayedValue() const override;
    ui::Control::Ptr control() const override { return control_; }
    void layoutSubviews() override;

private:
    ui::SegmentedControl::Ptr control_;
};

// A busy row: a spinning indicator in the accessory place.
class PSSpinnerTableCell : public PSTableCell {
public:
    PSSpinnerTableCell(ui::TableViewCellStyle style, std::string reuseIdentifier, PSSpecifier::Ptr specifier);
    const char* className() const override { return "PSSpinnerTableCell"; }
};

}  // namespace settings::host
