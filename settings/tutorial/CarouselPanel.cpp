/*
 * Puts a live carousel where the interface file left a placeholder view and feeds it identical
 * items. The inherited loadView calls connect, which builds the carousel; viewDidLoad then
 * configures it and registers the panel as data source and delegate. From there the carousel asks
 * back for items and layout options, and each item takes its text from the subclass's itemLabel,
 * so a reload after a state change relabels them.
 */
#include "settings/tutorial/CarouselPanel.h"

#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "settings/host/Bundle.h"
#include "settings/tutorial/PurchaseViewController.h"

#include <numbers>

namespace settings::tutorial {

CarouselPanel::~CarouselPanel() {
    // The view tree shares ownership of the carousel, so it can outlive the panel; clearing both
    // links keeps it from calling a destroyed object.
    if (!carousel_) return;
    carousel_->setDataSource(nullptr);
    carousel_->setDelegate(nullptr);
}

void CarouselPanel::connect(const Outlets& outlets) {
    Panel::connect(outlets);
    const ui::View::Ptr place = outlet(outlets, "carousel");
    ui::View* parent = place ? place->superview() : nullptr;
    // Without a placeholder inside a parent view, carousel_ stays null and viewDidLoad and the
    // destructor do nothing.
    if (!parent) return;
    carousel_ = Zoetrope::make(place->frame());
    carousel_->setAutoresizingMask(place->autoresizingMask());
    // Inserted before the placeholder leaves, because the placeholder marks the position in the
    // stacking order.
    parent->insertSubviewAbove(carousel_, place.get());
    place->removeFromSuperview();
}

void CarouselPanel::viewDidLoad() {
    if (!carousel_) return;
    carousel_->setClipsToBounds(true);
    carousel_->superview()->setClipsToBounds(true);
    carousel_->setType(ZoetropeTypeCylinder);
    carousel_->setDecelerationRate(kDecelerationRate);
    icon_ = ui::Image::imageWithContentsOfFile(host::bundleResourcePath(kIconPicture, ""));
    // Set after icon_ is loaded, since every item built for the carousel uses that picture.
    carousel_->setDataSource(this);
    carousel_->setDelegate(this);
}

std::int64_t CarouselPanel::numberOfItemsInCarousel(Zoetrope&) { return kItemCount; }

// A new view for every item: an icon over a label that fits its text.
ui::View::Ptr CarouselPanel::viewForItemAtIndex(Zoetrope&, std::int64_t, ui::View::Ptr) {
    auto item = ui::View::make({{0, 0}, kItemSize});
    auto icon = ui::ImageView::make({0, 0, kIconSide, kIconSide});
    icon->setContentMode(ui::ContentMode::aspectFit);
    icon->setImage(icon_);
    item->addSubview(icon);
    auto label = ui::Label::make();
    label->setFontName("HelveticaNeue");
    label->setFontSize(11);
    label->setTextAlignment(ui::TextAlignment::center);
    label->setText(itemLabel());
    label->sizeToFit();
    const double width = label->frame().width();
    // Centres the fitted label: a 30-wide text starts at (60 - 30) / 2 = 15, and one wider than 60
    // overhangs both sides equally.
    label->setFrame({(kItemSize.width - width) / 2, kLabelTop, width, kLabelHeight});
    item->addSubview(label);
    return item;
}

double CarouselPanel::valueForOption(Zoetrope&, ZoetropeOption option, double defaultValue) {
    switch (option) {
    case ZoetropeOptionBackfaces: return 0;
    case ZoetropeOptionVisibleCount: return defaultValue * 1.5;
    case ZoetropeOptionArcAngle: return std::numbers::pi;
    case ZoetropeOptionSpacing: return 1.2;
    default: return defaultValue;
    }
}

}  // namespace settings::tutorial
