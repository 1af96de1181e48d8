/*
 * Turns the picture over on taps near its middle and passes the exit button's press to the pager.
 * isFirstImage_ is the only state: it selects both the file and the direction of the flip. The
 * exit button joins the description in the entrance, so it is hidden along with the other views
 * beforehand.
 */
#include "settings/tutorial/PurchaseViewController.h"

#include "platform/ui/ViewTransition.h"
#include "settings/host/Bundle.h"
#include "settings/tutorial/TutViewController.h"

#include <cmath>

namespace settings::tutorial {

bool tapCounts(const ui::View& tapped, ui::Point inSuperview) {
    const ui::Point centre = tapped.center();
    const double half = tapped.frame().height() / 2;
    // A view 320 wide and 200 high centred at (160, 100) accepts x from 60 to 260, edges included.
    return std::abs(inSuperview.x - centre.x) <= half && std::abs(inSuperview.y - centre.y) <= half;
}

void PurchaseViewController::connect(const Outlets& outlets) {
    Panel::connect(outlets);
    orreryImageView_ = std::dynamic_pointer_cast<ui::ImageView>(outlet(outlets, "orreryImageView"));
    exitBtn_ = std::dynamic_pointer_cast<ui::Button>(outlet(outlets, "exitBtn"));
}

void PurchaseViewController::viewDidLoad() { isFirstImage_ = true; }

void PurchaseViewController::exitPressed() {
    // The panel holds its pager weakly, so once the pager is gone a press does nothing.
    if (auto pager = parentController()) pager->exitTutorial();
}

// The picture is read afresh on every counted tap.
void PurchaseViewController::handleTap(ui::View& tapped, ui::Point location) {
    if (!orreryImageView_ || !tapped.superview()) return;
    // The location is converted first because tapCounts compares it with the view's centre, which
    // is in superview coordinates.
    if (!tapCounts(tapped, tapped.convertPointToView(location, tapped.superview()))) return;
    // Kept from before the toggle to choose the direction, while pictureName below must see the
    // toggled value to name the new picture.
    const bool toCredits = isFirstImage_;
    isFirstImage_ = !isFirstImage_;
    const std::string file = host::bundleResourcePath(pictureName(), "");
    ui::ImageView& picture = *orreryImageView_;
    ui::transitionWithView(picture, kFlipDuration,
                           toCredits ? ui::ViewTransitionOption::flipFromRight : ui::ViewTransitionOption::flipFromLeft,
                           [&] { picture.setImage(ui::Image::imageWithContentsOfFile(file)); });
}

void PurchaseViewController::hideForEntrance() {
    Panel::hideForEntrance();
    if (exitBtn_) exitBtn_->setAlpha(0);
}

void PurchaseViewController::displayPanel() { playEntrance({exitBtn_}); }

}  // namespace settings::tutorial
