#include "settings/pages/ColorPicker.h"

#include "contract/ChangeNotifications.h"
#include "contract/ValueConversion.h"
#include "settings/host/PreferencesFile.h"
#include "settings/pages/PageTheme.h"

#include <array>

namespace settings::pages {

namespace {

// The picker's share of its container, in single precision as the page has it.
constexpr float kWidthShare = 0.6666667f;
constexpr float kHeightShare = 0.5638474f;
constexpr double kAboveCentre = 20;

}  // namespace

// The list has no separate row container: its table, the page's full
// visible size, holds the picker.
void PSColorPicker::viewWillAppear(bool animated) {
    PSListController::viewWillAppear(animated);
    if (!specifier()) {
        applyPageTheme(*this);
        return;
    }
    defaultsName_ = host::textProperty(*specifier(), "defaults").value_or("");
    keyName_ = host::textProperty(*specifier(), "key").value_or("");
    defaultColor_ = storedColor();
    placePicker(*table());
    applyPageTheme(*this);
}

void PSColorPicker::viewWillDisappear(bool animated) {
    PSListController::viewWillDisappear(animated);
    clearPageTheme(*this);
}

// The settings-side reading of the stored text; opaque black without a file.
contract::Color PSColorPicker::storedColor() const {
    const auto preferences = host::readPreferences(defaultsName_);
    if (!preferences) return contract::Color::opaqueBlack();
    return contract::readStoredColorSettingsSide(contract::valueForKey(*preferences, keyName_));
}

void PSColorPicker::placePicker(ui::View& container) {
    const ui::Rect b = container.bounds();
    const double W = b.width(), H = b.height();
    const double width = static_cast<float>(W * kWidthShare), height = static_cast<float>(H * kHeightShare);
    if (colorPicker_) colorPicker_->removeFromSuperview();
    colorPicker_ = ui::ColorPickerView::make(
        {b.minX() + W / 2 - width / 2, b.minY() + H / 2 - height / 2 - kAboveCentre, width, height});
    // The limit first: the picker would raise a darker starting colour to its default limit.
    colorPicker_->setBrightnessMinimum(0);
    const contract::Color c = *defaultColor_;
    colorPicker_->setColor({c.red(), c.green(), c.blue(), c.alpha()});
    colorPicker_->addTarget(ui::ControlEvent::ValueChanged, [this](ui::Control&) { colorDidChanged(); });
    container.addSubview(colorPicker_);
}

void PSColorPicker::colorDidChanged() {
    if (!colorPicker_) return;
    const ui::Color c = colorPicker_->color();
    host::updatePreferences(defaultsName_, keyName_, contract::writeColorText(contract::Color::rgb(c.r, c.g, c.b, c.a)));
    const std::array groups{contract::ChangeGroup::Color};
    contract::postChangeNotifications(groups);
}

}  // namespace settings::pages
