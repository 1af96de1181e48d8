// The welcome panel: a picture that turns over between the product icon and
// the credits when tapped near its middle, and the exit button that closes
// the tutorial.
#pragma once

#include "platform/ui/Button.h"
#include "platform/ui/ImageView.h"
#include "settings/tutorial/Panel.h"

namespace settings::tutorial {

inline constexpr const char* kIconPicture = "Icon-WB.png";
inline constexpr const char* kCreditsPicture = "Credits-WB.png";

class PurchaseViewController : public Panel {
public:
    static constexpr double kFlipDuration = 0.3;

    const char* className() const override { return "PurchaseViewController"; }

    bool isFirstImage() const { return isFirstImage_; }
    const ui::ImageView::Ptr& orreryImageView() const { return orreryImageView_; }
    const ui::Button::Ptr& exitBtn() const { return exitBtn_; }
    // The picture file shown (or being turned to).
    const char* pictureName() const { return isFirstImage_ ? kIconPicture : kCreditsPicture; }

    void exitPressed();
    // A tap at `location` in the tapped view's own coordinates.
    void handleTap(ui::View& tapped, ui::Point location);
    void displayPanel() override;
    void hideForEntrance() override;
    void viewDidLoad() override;

protected:
    std::string interfaceName() const override { return className(); }
    void connect(const Outlets& outlets) override;

private:
    bool isFirstImage_ = true;
    ui::ImageView::Ptr orreryImageView_;
    ui::Button::Ptr exitBtn_;
};

// Whether a tap, in the coordinates of the tapped view's superview, lands in
// the square about the view's centre whose side is the view's height.
bool tapCounts(const ui::View& tapped, ui::Point inSuperview);

}  // namespace settings::tutorial
