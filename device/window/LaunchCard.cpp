/*
 * Keeps one view tree for the card and redraws it over each frame it is given. show() fills the
 * tree and starts it growing, returnHome() starts it shrinking, and drawOver() renders whatever
 * state the running animation has reached. shown_ lasts from the start of the growth to the end of
 * the shrinking, while returning_ marks the shrinking part, so that a new show() can take the card
 * back midway.
 */
#include "device/window/LaunchCard.h"

#include "platform/render/Text.h"
#include "platform/ui/ImageView.h"

#include <algorithm>

namespace device {
namespace {

constexpr double kArtworkSize = 120;
constexpr double kNameSize = 28;
constexpr double kHomeButtonMargin = 24;
constexpr double kCornerRadius = 12;

// The transform that draws a view of `screen` size over `icon`: scaled down
// about its centre, then moved onto the icon's centre.
ui::Transform3D shrunkInto(ui::Rect icon, ui::Size screen) {
    // The lower bound of 1 avoids a division by zero and a scale of zero. A 60 by 60 icon centred
    // at (50, 100) on a 320 by 480 screen gives scales 0.1875 and 0.125 and a move of (-110,
    // -140).
    const double sx = std::max(icon.width(), 1.0) / std::max(screen.width, 1.0);
    const double sy = std::max(icon.height(), 1.0) / std::max(screen.height, 1.0);
    const ui::Transform3D moved =
        ui::Transform3DMakeTranslation(icon.midX() - screen.width / 2, icon.midY() - screen.height / 2, 0);
    return ui::Transform3DScale(moved, sx, sy, 1);
}

}  // namespace

ui::Color averageColour(const ui::Image& image) {
    double r = 0, g = 0, b = 0, weight = 0;
    for (int y = 0; y < image.pixelHeight(); ++y) {
        for (int x = 0; x < image.pixelWidth(); ++x) {
            const std::uint32_t p = image.pixel(x, y);
            // Premultiplied: the channels already carry the pixel's coverage.
            r += (p >> 16) & 0xff;
            g += (p >> 8) & 0xff;
            b += p & 0xff;
            weight += (p >> 24) & 0xff;
        }
    }
    // No pixels, or only fully transparent ones: there is nothing to divide by.
    if (weight == 0) return {0.5, 0.5, 0.5, 1};
    // Dividing by the summed alpha, not by the pixel count, undoes the premultiplication. Red
    // pixels of 255 at alpha 255 and 128 at alpha 128 sum to 383 / 383, which is full red.
    return {r / weight, g / weight, b / weight, 1};
}

LaunchCard::LaunchCard()
    : root_(ui::View::make()),
      card_(ui::View::make()),
      content_(ui::View::make()),
      name_(ui::Label::make()),
      homeButton_(ui::View::make()) {
    render::installTextMeasurer();
    card_->setClipsToBounds(true);
    card_->layer().setCornerRadius(kCornerRadius);
    name_->setFontSize(kNameSize);
    name_->setTextColor(ui::Color::white());
    name_->setTextAlignment(ui::TextAlignment::center);
    homeButton_->setBackgroundColor(ui::Color{1, 1, 1, 0.25});
    homeButton_->layer().setBorderColor(ui::Color::white());
    homeButton_->layer().setBorderWidth(2);
    homeButton_->layer().setCornerRadius(kHomeButtonSize / 2);
    content_->addSubview(name_);
    content_->addSubview(homeButton_);
    card_->addSubview(content_);
    root_->addSubview(card_);
}

// Needs the name's text and the artwork in place first, as show() arranges, because the name's
// height is measured here. On a 320 by 480 screen the artwork starts at y 120, the name at 256 and
// the home button at 412. The card's own frame is left to the callers.
void LaunchCard::layOut(ui::Size screen) {
    screen_ = screen;
    const ui::Rect whole{{0, 0}, screen};
    root_->setFrame(whole);
    content_->setFrame(whole);
    const double artworkTop = std::max(0.0, screen.height / 2 - kArtworkSize);
    if (artwork_) artwork_->setFrame({(screen.width - kArtworkSize) / 2, artworkTop, kArtworkSize, kArtworkSize});
    const double nameHeight = name_->sizeThatFits({screen.width, 1e6}).height;
    name_->setFrame({0, artworkTop + kArtworkSize + 16, screen.width, nameHeight});
    homeButton_->setFrame({(screen.width - kHomeButtonSize) / 2, screen.height - kHomeButtonSize - kHomeButtonMargin,
                           kHomeButtonSize, kHomeButtonSize});
}

void LaunchCard::show(const std::string& name, const ui::Image::Ptr& iconImage, ui::Rect icon, ui::Size screen) {
    icon_ = icon;
    shown_ = true;
    // Tells the completion of a shrink still under way to leave shown_ alone.
    returning_ = false;
    // The image view is made anew for each launch; without this the previous icon would stay under
    // the new one.
    if (artwork_) artwork_->removeFromSuperview();
    auto artwork = ui::ImageView::make();
    artwork->setImage(iconImage);
    artwork->setContentMode(ui::ContentMode::aspectFit);
    artwork_ = artwork;
    content_->addSubview(artwork_);
    name_->setText(name);
    card_->setBackgroundColor(iconImage ? averageColour(*iconImage) : ui::Color{0.5, 0.5, 0.5, 1});
    // The starting state is set outside any animation, so the growth begins at this icon and not
    // wherever the card was last.
    ui::View::performWithoutAnimation([&] {
        layOut(screen);
        card_->setFrame({{0, 0}, screen});
        card_->setTransform(shrunkInto(icon, screen));
        card_->setAlpha(0);
    });
    ui::View::animate(kGrowSeconds, [this] {
        card_->setTransform(ui::Transform3D::identity());
        card_->setAlpha(1);
    });
}

// shown_ stays true until the animation completes, or drawOver() would stop drawing before the
// shrinking could be seen. Further calls in the meantime do nothing.
void LaunchCard::returnHome() {
    if (!shown_ || returning_) return;
    returning_ = true;
    ui::View::animate(
        kShrinkSeconds,
        [this] {
            card_->setTransform(shrunkInto(icon_, screen_));
            card_->setAlpha(0);
        },
        [this](bool) {
            // A launch that came while shrinking keeps its card.
            if (returning_) shown_ = false;
            returning_ = false;
        });
}

bool LaunchCard::press(ui::Point onScreen) {
    // The target reaches 8 points beyond the button on each side, 60 by 60 instead of 44 by 44.
    // The frame can be compared with screen points because content_ fills the screen from its
    // origin.
    if (returning_ || !homeButton_->frame().insetBy(-8, -8).contains(onScreen)) return false;
    returnHome();
    return true;
}

void LaunchCard::drawOver(const ui::Image::Ptr& frame, ui::Size screen, double time, render::Compositor& compositor) {
    if (!shown_) return;
    // show() has already laid the card out for its own size, so this runs only once the size
    // differs. Without animation, the card takes the new size at once.
    if (screen != screen_) {
        ui::View::performWithoutAnimation([&] {
            layOut(screen);
            card_->setFrame({{0, 0}, screen});
        });
    }
    render::Canvas canvas(frame);
    compositor.draw(*root_, time, canvas, render::Homography::toPixels({0, 0}, compositor.scale()));
}

}  // namespace device
