// The colour page: a colour picker preset with the colour stored under the
// opening row's key, writing every change straight back to the row's
// preferences file as a colour text and announcing it to the dock.
#pragma once

#include "contract/ColorText.h"
#include "platform/ui/ColorPickerView.h"
#include "settings/host/ListController.h"

#include <optional>
#include <string>

namespace settings::pages {

class PSColorPicker : public host::PSListController {
public:
    const char* className() const override { return "PSColorPicker"; }

    const std::string& defaultsName() const { return defaultsName_; }
    void setDefaultsName(std::string name) { defaultsName_ = std::move(name); }
    const std::string& keyName() const { return keyName_; }
    void setKeyName(std::string name) { keyName_ = std::move(name); }
    const std::optional<contract::Color>& defaultColor() const { return defaultColor_; }
    void setDefaultColor(std::optional<contract::Color> colour) { defaultColor_ = colour; }
    const ui::ColorPickerView::Ptr& colorPicker() const { return colorPicker_; }
    void setColorPicker(ui::ColorPickerView::Ptr picker) { colorPicker_ = std::move(picker); }

    void viewWillAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;
    // Stores the picker's colour and posts the colour notification.
    void colorDidChanged();

private:
    contract::Color storedColor() const;
    void placePicker(ui::View& container);

    std::string defaultsName_;
    std::string keyName_;
    std::optional<contract::Color> defaultColor_;
    ui::ColorPickerView::Ptr colorPicker_;
};

}  // namespace settings::pages
