/*
 * Draws an application's icon as three stacked subviews and exposes the view to the runtime.
 * Setting an icon fills in the name, enrols the view with its application and refreshes the badge;
 * the artwork waits until the view is in a window or its image view is requested. Later badge
 * changes come back through refreshBadge, which rereads the application's stored badge. The
 * registration at the end maps runtime messages onto these same methods, under names chosen by
 * system version.
 */
#include "device/springboard/IconView.h"

#include "device/springboard/SystemVersion.h"

#include <algorithm>

namespace springboard {
namespace {

constexpr double kBadgeHeight = 24;
constexpr double kBadgeOverhang = 8;  // how far the badge reaches past the icon's top right corner

// The badge: a red rounded view holding the count, at the icon's top right.
ui::View::Ptr makeBadgeView() {
    auto label = ui::Label::make();
    label->setFontName("HelveticaNeue-Bold");
    label->setFontSize(15);
    label->setTextColor(ui::Color::white());
    label->setTextAlignment(ui::TextAlignment::center);
    auto badge = ui::View::make();
    badge->setBackgroundColor(ui::Color{0.95, 0.15, 0.15, 1});
    badge->layer().setCornerRadius(kBadgeHeight / 2);
    badge->setUserInteractionEnabled(false);
    badge->setHidden(true);
    badge->addSubview(label);
    return badge;
}

// Relies on the label being the badge's first subview, as makeBadgeView leaves it. The width grows
// leftwards while the right edge stays at 68: a text 30 wide gives a badge 42 wide at x = 60 - 42
// + 8 = 26, and a text 8 wide is held at the minimum of 24, a circle at x = 44.
void showBadgeText(ui::View& badge, const std::string& text) {
    auto label = std::static_pointer_cast<ui::Label>(badge.subviews().at(0));
    label->setText(text);
    double width = std::max(kBadgeHeight, label->sizeThatFits({}).width + 12);
    badge.setFrame({IconView::kImageSize - width + kBadgeOverhang, -kBadgeOverhang, width, kBadgeHeight});
    label->setFrame({0, 0, width, kBadgeHeight});
}

}  // namespace

IconView::IconView()
    : imageView_(ui::ImageView::make({0, 0, kImageSize, kImageSize})),
      label_(ui::Label::make({0, kImageSize + 2, kImageSize, 12})),
      badge_(makeBadgeView()) {
    label_->setFontSize(12);
    label_->setTextColor(ui::Color::white());
    label_->setTextAlignment(ui::TextAlignment::center);
    label_->setAdjustsFontSizeToFitWidth(true);
    label_->setMinimumScaleFactor(0.7);
    // The badge goes in last so that it draws over the artwork's corner.
    addSubview(imageView_);
    addSubview(label_);
    addSubview(badge_);
}

// The view must already be owned by a shared_ptr, since it passes shared_from_this to the
// application. A null icon leaves an empty image and name and a hidden badge.
void IconView::setIcon(ApplicationIcon::Ptr icon) {
    icon_ = std::move(icon);
    auto app = application();
    // Cleared before showArtwork runs, which would otherwise return early and leave the image
    // blank.
    artworkShown_ = false;
    imageView_->setImage(nullptr);
    if (window()) showArtwork();
    label_->setText(app ? app->displayName() : "");
    // Every icon view of the application follows its badge, the dock's too.
    if (app) app->addIconView(std::static_pointer_cast<IconView>(shared_from_this()));
    refreshBadge();
}

const ui::ImageView::Ptr& IconView::iconImageView() {
    showArtwork();
    return imageView_;
}

void IconView::didMoveToWindow() {
    if (window()) showArtwork();
}

void IconView::showArtwork() {
    if (artworkShown_) return;
    // Set even if the application has no artwork, so a missing image is not requested again until
    // setIcon resets the flag.
    artworkShown_ = true;
    auto app = application();
    imageView_->setImage(app ? app->iconImage() : nullptr);
}

void IconView::refreshBadge() {
    auto app = application();
    // The count decides whether the badge shows, the text what it says: "3 new" counts as 3 and is
    // drawn whole, while "new" counts as 0 and hides the badge.
    const bool badged = app && app->badgeCount() > 0;
    if (badged) showBadgeText(*badge_, app->badgeText());
    badge_->setHidden(!badged);
}

namespace {

IconView& iconView(const runtime::ObjectPtr& self) { return static_cast<IconView&>(*self); }

runtime::Value initialise(const runtime::ObjectPtr& self, const runtime::Args&) {
    iconView(self).setFrame({{0, 0}, IconView::kDefaultSize});
    return self;
}

}  // namespace

void registerIconViewClass() {
    runtime::registerClass("UIView");
    auto& cls = runtime::registerClass("SBIconView", "UIView");
    cls.addClassMethod("alloc", [](const runtime::ObjectPtr&, const runtime::Args&) {
        return runtime::Value(std::make_shared<IconView>());
    });
    cls.addInstanceMethod(systemBelow("9.0") ? "initWithDefaultSize" : "initWithContentType:", initialise);
    cls.addInstanceMethod("setIcon:", [](const runtime::ObjectPtr& self, const runtime::Args& args) {
        iconView(self).setIcon(args.empty() ? nullptr : args[0].as<ApplicationIcon>());
        return runtime::Value();
    });
    cls.addInstanceMethod("setLabelHidden:", [](const runtime::ObjectPtr& self, const runtime::Args& args) {
        // Without an argument the label is shown.
        iconView(self).setLabelHidden(!args.empty() && args[0].asBool());
        return runtime::Value();
    });
    cls.addInstanceMethod("_iconImageView", [](const runtime::ObjectPtr& self, const runtime::Args&) {
        return runtime::Value(iconView(self).iconImageView());
    });
    cls.addField("_labelView", [](runtime::Object& self) {
        return runtime::Value(static_cast<IconView&>(self).labelView());
    });
    cls.addField(systemBelow("6.0") ? "_badgeView" : "_accessoryView", [](runtime::Object& self) {
        return runtime::Value(static_cast<IconView&>(self).badgeView());
    });
}

}  // namespace springboard
