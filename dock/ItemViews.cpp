// The dock's item views: the home screen's own icon views, stripped of label or
// badge as the settings say, highlighted while their application runs and
// scaled per orientation; a fallback view with a system icon where there is no icon.
#include "dock/DockSettings.h"
#include "dock/IconFinder.h"
#include "dock/Orrery.h"
#include "dock/host/Host.h"
#include "platform/ui/ImageView.h"

#include <algorithm>

namespace dock {

namespace {

constexpr const char* kFallbackIconIdentifier = "com.apple.Diagnostics";
const ui::Rect kFallbackFrame{0, 0, 60, 74};
const ui::Rect kFallbackImageFrame{0, 0, 62, 62};
constexpr double kGlowRadius = 5.0;

ui::Color toViewColor(const contract::Color& c) { return {c.red(), c.green(), c.blue(), c.alpha()}; }

void highlight(ui::View& iconView, const ui::Color& colour, bool keepLabel) {
    ui::View::Ptr label = host::labelView(std::static_pointer_cast<ui::View>(iconView.shared_from_this()));
    if (label && keepLabel) {
        label->setBackgroundColor(colour);
        return;
    }
    ui::Layer& layer = iconView.layer();
    layer.setShadowColor(colour);
    layer.setShadowOpacity(1.0f);
    layer.setShadowRadius(kGlowRadius);
    layer.setShadowOffset({0, 0});
}

// Shrinks the view to its artwork, so the carousel's item width follows the icon.
void fitToArtwork(const ui::View::Ptr& iconView) {
    ui::View::Ptr artwork = host::iconImageView(iconView);
    if (!artwork) return;
    const ui::Rect frame = iconView->frame();
    iconView->setFrame(ui::Rect(frame.origin.x, frame.origin.y, artwork->frame().width(), artwork->frame().height()));
}

}  // namespace

ui::View::Ptr Orrery::viewForItemAtIndex(Zoetrope&, std::int64_t index, ui::View::Ptr reusingView) {
    if (!host::applicationController()) return nullptr;
    const Settings settings = readSettings();
    const bool keepLabel = !dockFlag(settings, "removeLabels");
    const bool keepBadge = !dockFlag(settings, "removeBadges");

    ui::View::Ptr view;
    const bool inRange = index >= 0 && index < static_cast<std::int64_t>(items_->size());
    if (inRange) {
        view = IconFinder::sharedInstance().getIconViewWithID((*items_)[index], keepBadge, keepLabel);
        if (view) view->setUserInteractionEnabled(false);
    }
    if (!view) return fallbackItemView(std::move(reusingView));

    const std::string& identifier = (*items_)[index];
    const IdentifierList& running = *runningApplications();
    if (dockFlag(settings, "isGlowBGOn") && std::find(running.begin(), running.end(), identifier) != running.end())
        highlight(*view, toViewColor(dockColor(settings, "GlowColor")), keepLabel);
    if (!keepLabel) fitToArtwork(view);

    // Scales the artwork about the view's centre; the frame, and so the slot
    // width the carousel measures, stays that of the unscaled view.
    const double scale = carousel_->isRotated() ? metrics_.iconScaleH : metrics_.iconScaleV;
    view->layer().setSublayerTransform(ui::Transform3DScale(view->layer().sublayerTransform(), scale, scale, 1));
    return view;
}

// A reused view may be the icon view of another application: only a reused
// fallback view can stand in, or the slot would show (and a tap launch) that one.
ui::View::Ptr Orrery::fallbackItemView(ui::View::Ptr reusingView) {
    if (reusingView && !host::isIconView(reusingView)) return reusingView;
    ui::View::Ptr container = ui::View::make(kFallbackFrame);
    auto imageView = ui::ImageView::make(kFallbackImageFrame);
    imageView->setImage(IconFinder::sharedInstance().getImageWithID(kFallbackIconIdentifier, 1));
    imageView->setContentMode(ui::ContentMode::aspectFit);
    imageView->setUserInteractionEnabled(false);
    container->addSubview(imageView);
    container->sizeToFit();
    return container;
}

}  // namespace dock
