// Buttons: a title label and an image view over the background, looks per
// control state. A system button draws its title in the tint colour (dimmed
// while highlighted, grey while disabled) unless a title colour is set.
#pragma once

#include "platform/ui/Control.h"
#include "platform/ui/Image.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"

#include <map>
#include <optional>
#include <string>

namespace ui {

enum class ButtonType { custom, system };

class Button : public Control {
public:
    using Ptr = std::shared_ptr<Button>;
    explicit Button(ButtonType type = ButtonType::system, Rect frame = {});
    static Ptr make(ButtonType type = ButtonType::system, Rect frame = {});
    const char* className() const override { return "UIButton"; }
    bool isButton() const override { return true; }

    ButtonType buttonType() const { return type_; }

    // Per-state looks fall back to the normal state's.
    void setTitle(std::string title, ControlState state = ControlState::normal);
    std::string titleForState(ControlState state) const;
    void setTitleColor(std::optional<Color> color, ControlState state = ControlState::normal);
    // The colour the title is drawn in for a state (the tint's for a system button).
    Color titleColorForState(ControlState state) const;
    void setImage(Image::Ptr image, ControlState state = ControlState::normal);
    Image::Ptr imageForState(ControlState state) const;

    // The title and colour shown now.
    std::string currentTitle() const { return titleForState(state()); }
    Color currentTitleColor() const { return titleColorForState(state()); }
    Label& titleLabel() { return *titleLabel_; }
    const Label& titleLabel() const { return *titleLabel_; }
    ImageView& imageView() { return *imageView_; }

    void layoutSubviews() override;
    // The image beside the title, with a little padding.
    Size sizeThatFits(Size size) const override;
    Size intrinsicContentSize() const override { return sizeThatFits({}); }
    void tintColorDidChange() override { restyle(); }

protected:
    void stateDidChange() override { restyle(); }

private:
    void restyle();

    ButtonType type_;
    std::map<ControlState, std::string> titles_;
    std::map<ControlState, Color> titleColors_;
    std::map<ControlState, Image::Ptr> images_;
    Label::Ptr titleLabel_;
    ImageView::Ptr imageView_;
};

}  // namespace ui
