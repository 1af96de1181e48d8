#include "settings/host/TableCell.h"

#include "platform/ui/ActivityIndicatorView.h"
#include "platform/ui/Switch.h"
#include "settings/host/ValueBridge.h"

#include <algorithm>

namespace settings::host {

namespace {

// Disabled rows draw their title grey, as the host does.
constexpr ui::Color kDisabledTitle{0.56, 0.56, 0.58, 1};

// Only the two kinds that open another page get the arrow.
ui::TableViewCellAccessoryType accessoryFor(PSCellType kind) {
    const bool opensPage = kind == PSCellType::Link || kind == PSCellType::ListItem;
    return opensPage ? ui::TableViewCellAccessoryType::disclosureIndicator : ui::TableViewCellAccessoryType::none;
}

}  // namespace

// The row must not be null, as it is read at once. What depends on the kind is set here and not in
// setSpecifier, which is why a reused cell may only take a row of the same kind.
PSTableCell::PSTableCell(ui::TableViewCellStyle style, std::string reuseIdentifier, PSSpecifier::Ptr specifier)
    : ui::TableViewCell(style, std::move(reuseIdentifier)), specifier_(std::move(specifier)) {
    setAccessoryType(accessoryFor(specifier_->cellType()));
    if (specifier_->cellType() == PSCellType::StaticText) setSelectionStyle(ui::TableViewCellSelectionStyle::none);
}

void PSTableCell::setSpecifier(PSSpecifier::Ptr specifier) {
    specifier_ = std::move(specifier);
    refreshCellContents();
}

runtime::Value PSTableCell::currentValue() const {
    runtime::Value value = specifier_->performGetter();
    // Only nil falls back to the default; a stored false, 0 or empty text is a value and stays.
    return value.isNil() ? specifier_->propertyForKey("default") : value;
}

// The value shown at the right of the title; rows with a control of their
// own show it there instead.
std::string PSTableCell::displayedValue() const {
    switch (specifier_->cellType()) {
        case PSCellType::ListItem: return specifier_->shortTitleForValue(currentValue());
        case PSCellType::Slider: return valueText(currentValue());
        default: return "";
    }
}

void PSTableCell::refreshCellContents() {
    // A button's read operation may rename it (the copy button names the
    // orientation not being edited), so it runs before the title is shown.
    if (specifier_->cellType() == PSCellType::Button) specifier_->performGetter();
    ui::Label& title = textLabel();
    title.setText(specifier_->name());
    const bool enabled = isEnabled(*specifier_);
    setUserInteractionEnabled(enabled);
    title.setTextColor(!enabled ? kDisabledTitle
                       : specifier_->cellType() == PSCellType::Button ? tintColor()
                                                                      : ui::Color::black());
    detailTextLabel().setText(PSTableCell::displayedValue());
    titleLabel();  // a subclass's own look comes last
    setNeedsLayout();
}

void PSTableCell::tintColorDidChange() {
    ui::TableViewCell::tintColorDidChange();
    // Other kinds do not use the tint and need no refresh.
    if (specifier_->cellType() == PSCellType::Button) refreshCellContents();
}

PSSwitchTableCell::PSSwitchTableCell(ui::TableViewCellStyle style, std::string reuseIdentifier,
                                     PSSpecifier::Ptr specifier)
    : PSTableCell(style, std::move(reuseIdentifier), std::move(specifier)), control_(ui::Switch::make()) {
    setSelectionStyle(ui::TableViewCellSelectionStyle::none);
    setAccessoryView(control_);
    control_->addTarget(ui::ControlEvent::ValueChanged, [this](ui::Control& sender) {
        if (auto* flip = dynamic_cast<ui::Switch*>(&sender)) this->specifier()->performSetter(flip->isOn());
    });
}

void PSSwitchTableCell::refreshCellContents() {
    PSTableCell::refreshCellContents();
    control_->setEnabled(isEnabled(*specifier()));
    if (auto flip = std::dynamic_pointer_cast<ui::Switch>(control_)) flip->setOn(booleanOf(currentValue()).value_or(false));
}

// Tells what the switch shows at this moment, without asking the row.
std::string PSSwitchTableCell::displayedValue() const {
    auto flip = std::dynamic_pointer_cast<ui::Switch>(control_);
    return flip ? (flip->isOn() ? "on" : "off") : "";
}

PSSegmentTableCell::PSSegmentTableCell(ui::TableViewCellStyle style, std::string reuseIdentifier,
                                       PSSpecifier::Ptr specifier)
    : PSTableCell(style, std::move(reuseIdentifier), std::move(specifier)) {
    setSelectionStyle(ui::TableViewCellSelectionStyle::none);
    // The parameter was moved into the base class and is empty by now, so the titles are read
    // through the accessor.
    control_ = ui::SegmentedControl::make(this->specifier()->titles());
    control_->addTarget(ui::ControlEvent::ValueChanged, [this](ui::Control&) {
        const auto& values = this->specifier()->values();
        // A negative index, as for no selection, becomes a huge unsigned number and fails the
        // bounds test below, so nothing is written. The same test covers a row with more titles
        // than values.
        const auto index = static_cast<std::size_t>(control_->selectedSegmentIndex());
        if (index < values.size()) this->specifier()->performSetter(values[index]);
    });
    contentView().addSubview(control_);
}

void PSSegmentTableCell::refreshCellContents() {
    PSTableCell::refreshCellContents();
    // The control spans the whole row, so the texts the base class set must go.
    textLabel().setText("");
    detailTextLabel().setText("");
    control_->setTitles(specifier()->titles());  // a reused cell may take a row with other choices
    control_->setEnabled(isEnabled(*specifier()));
    // Values are compared by their text, so a stored integer 3 selects the choice "3".
    const std::string current = valueText(currentValue());
    const auto& values = specifier()->values();
    std::int64_t chosen = ui::SegmentedControl::noSegment;
    // The loop stops at the first match, so of two equal values the earlier one is selected. With
    // no match, no segment is.
    for (std::size_t i = 0; i < values.size() && chosen == ui::SegmentedControl::noSegment; ++i)
        if (valueText(values[i]) == current) chosen = static_cast<std::int64_t>(i);
    control_->setSelectedSegmentIndex(chosen);
}

std::string PSSegmentTableCell::displayedValue() const {
    return control_->titleForSegmentAtIndex(control_->selectedSegmentIndex());
}

// Across the row, within its margins, centred on its height.
void PSSegmentTableCell::layoutSubviews() {
    PSTableCell::layoutSubviews();
    const ui::Rect b = contentView().bounds();
    const double h = ui::SegmentedControl::height;
    // A row narrower than its two margins gives a width of zero, not a negative one.
    control_->setFrame({margin, (b.height() - h) / 2, std::max(0.0, b.width() - 2 * margin), h});
}

PSSpinnerTableCell::PSSpinnerTableCell(ui::TableViewCellStyle style, std::string reuseIdentifier,
                                       PSSpecifier::Ptr specifier)
    : PSTableCell(style, std::move(reuseIdentifier), std::move(specifier)) {
    auto spinner = ui::ActivityIndicatorView::make(ui::ActivityIndicatorStyle::gray);
    spinner->startAnimating();
    // No field keeps the indicator; the cell holds it only as its accessory view.
    setAccessoryView(spinner);
    setSelectionStyle(ui::TableViewCellSelectionStyle::none);
}

}  // namespace settings::host
