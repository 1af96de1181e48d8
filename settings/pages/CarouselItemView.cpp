/*
 * Lays out one carousel item as an icon with an optional label below it, in a view that can be
 * recycled from item to item. The constructor ends in clear(), so a new view and a cleared one
 * share one definition of the plain look. showLabel, highlight and setIconScale each alter part of
 * what clear() restores, so a new visual change also needs its reset there, or it would carry over
 * to the next item.
 */
#include "settings/pages/CarouselItemView.h"

#include "platform/ui/Transform3D.h"

namespace settings::pages {

namespace {
constexpr double kIconSide = 62;
constexpr double kLabelTop = 62.5;
constexpr double kLabelHeight = 19;
const ui::Rect kLabelFrame{5.5, kLabelTop, 56.5, kLabelHeight};
constexpr double kGlowRadius = 5;
}  // namespace

CarouselItemView::CarouselItemView()
    : ui::View({0, 0, kIconSide, kIconSide}),
      imageView_(ui::ImageView::make({0, 0, kIconSide, kIconSide})),
      label_(ui::Label::make(kLabelFrame)) {
    imageView_->setContentMode(ui::ContentMode::aspectFit);
    label_->setFontName("HelveticaNeue");
    label_->setFontSize(11);
    label_->setTextAlignment(ui::TextAlignment::center);
    label_->setBackgroundColor(ui::Color::clear());
    addSubview(imageView_);
    addSubview(label_);
    clear();
}

void CarouselItemView::clear() {
    setFrame({0, 0, kIconSide, kIconSide});
    imageView_->setImage(nullptr);
    ui::Layer& shadow = imageView_->layer();
    shadow.setShadowColor(ui::Color::black());
    shadow.setShadowOpacity(0);
    shadow.setShadowRadius(3);
    shadow.setShadowOffset({3, 0});
    label_->setText("");
    label_->setAlpha(0);
    label_->setBackgroundColor(ui::Color::clear());
    label_->setFrame(kLabelFrame);
    layer().setSublayerTransform(ui::Transform3D());
}

void CarouselItemView::showLabel(const std::string& name) {
    label_->setText(name);
    label_->setAlpha(1);
    label_->sizeToFit();
    const double width = label_->frame().width();
    // The fitted width is centred on the icon: a 40 wide label starts at x = 11, an 80 wide one at
    // -9, overhanging both sides equally.
    label_->setFrame({(kIconSide - width) / 2, kLabelTop, width, kLabelHeight});
    setFrame({0, 0, kIconSide, kLabelTop + kLabelHeight});
}

void CarouselItemView::highlight(const ui::Color& colour, bool labelShown) {
    if (labelShown) {
        label_->setBackgroundColor(colour);
        return;
    }
    ui::Layer& glow = imageView_->layer();
    glow.setShadowColor(colour);
    glow.setShadowOpacity(1);
    glow.setShadowRadius(kGlowRadius);
    glow.setShadowOffset({0, 0});
}

// The sublayer transform scales icon and label together and leaves the view's own frame unchanged.
void CarouselItemView::setIconScale(double scale) {
    layer().setSublayerTransform(ui::Transform3DMakeScale(scale, scale, 1));
}

}  // namespace settings::pages
