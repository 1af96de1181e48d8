#include "settings/host/SliderTableCell.h"
#include "settings/host/ValueBridge.h"

#include <algorithm>
#include <cstdio>

namespace settings::host {

PSSliderTableCell::PSSliderTableCell(ui::TableViewCellStyle style, std::string reuseIdentifier,
                                     PSSpecifier::Ptr specifier)
    : PSTableCell(style, std::move(reuseIdentifier), std::move(specifier)),
      slider_(ui::Slider::make()),
      valueLabel_(ui::Label::make()) {
    setSelectionStyle(ui::TableViewCellSelectionStyle::none);
    valueLabel_->setTextAlignment(ui::TextAlignment::right);
    valueLabel_->setFontSize(15);
    valueLabel_->setAdjustsFontSizeToFitWidth(true);
    // The row's value is the slider's single-precision value, widened.
    slider_->addTarget(ui::ControlEvent::ValueChanged, [this](ui::Control&) {
        // The row is looked up at each change, so a reused cell writes to the row it holds now.
        this->specifier()->performSetter(static_cast<double>(slider_->value()));
        showValue();
    });
    contentView().addSubview(slider_);
    contentView().addSubview(valueLabel_);
}

bool PSSliderTableCell::showsValue() const { return booleanProperty(*specifier(), "showValue").value_or(false); }

void PSSliderTableCell::refreshCellContents() {
    PSTableCell::refreshCellContents();
    detailTextLabel().setText("");
    const PSSpecifier& row = *specifier();
    const float minimum = static_cast<float>(numberProperty(row, "min").value_or(0));
    const float maximum = static_cast<float>(numberProperty(row, "max").value_or(1));
    slider_->setMinimumValue(std::min(minimum, maximum));
    slider_->setMaximumValue(std::max(minimum, maximum));
    slider_->setValue(static_cast<float>(realOf(currentValue()).value_or(0)));
    slider_->setEnabled(isEnabled(row));
    valueLabel_->setHidden(!showsValue());
    showValue();
}

void PSSliderTableCell::showValue() {
    // For example, 0.00123 gives "0.00123", 250 gives "250" and 1234 gives "1.23e+03".
    char text[32];
    // Three significant digits: the perspective's thousandths and the radius's hundreds alike.
    std::snprintf(text, sizeof text, "%.3g", static_cast<double>(slider_->value()));
    valueLabel_->setText(text);
}

// A title, when the row has one, keeps its place at the left.
void PSSliderTableCell::layoutSubviews() {
    // The base layout must run first, because the title's frame is read below.
    PSTableCell::layoutSubviews();
    const ui::Rect b = contentView().bounds();
    double left = margin;
    if (!specifier()->name().empty()) left = textLabel().frame().maxX() + margin / 2;
    const double right = b.width() - margin - (showsValue() ? valueWidth + margin / 2 : 0);
    const double h = ui::Slider::height;
    // A long title can push the left edge past the right one; the width then stops at zero instead
    // of going negative.
    slider_->setFrame({left, (b.height() - h) / 2, std::max(0.0, right - left), h});
    valueLabel_->setFrame({b.width() - margin - valueWidth, 0, valueWidth, b.height()});
}

}  // namespace settings::host
