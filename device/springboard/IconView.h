// The home screen's icon view ("SBIconView"): the icon artwork over the
// application's name, with a red badge at the top right while the badge
// count is above 0. Every icon view of an application follows its badge.
#pragma once

#include "device/springboard/Icons.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/View.h"

namespace springboard {

class IconView : public ui::View {
public:
    using Ptr = std::shared_ptr<IconView>;
    static constexpr ui::Size kDefaultSize{60, 74};
    static constexpr double kImageSize = 60;

    // Zero frame, as alloc leaves it; the initialisers give the default size.
    IconView();
    const char* className() const override { return "SBIconView"; }

    void setIcon(ApplicationIcon::Ptr icon);
    const ApplicationIcon::Ptr& icon() const { return icon_; }
    Application::Ptr application() const { return icon_ ? icon_->application() : nullptr; }

    void setLabelHidden(bool hidden) { label_->setHidden(hidden); }
    // The artwork is read when the view comes into a window or its image
    // view is asked for, not before: thousands of icon views off screen hold none.
    const ui::ImageView::Ptr& iconImageView();
    const ui::Label::Ptr& labelView() const { return label_; }
    // Made once and hidden while the application has no badge. An owner that
    // takes it out of the icon view (the dock without badges) keeps it out:
    // later badge changes update it where it is no longer drawn.
    const ui::View::Ptr& badgeView() const { return badge_; }

    // Shows or hides the badge, with the application's badge text.
    void refreshBadge();

    void didMoveToWindow() override;

private:
    void showArtwork();

    ApplicationIcon::Ptr icon_;
    ui::ImageView::Ptr imageView_;
    ui::Label::Ptr label_;
    ui::View::Ptr badge_;
    bool artworkShown_ = false;
};

// Registers "SBIconView" (a "UIView") with its initialisers, operations and
// fields for the running system version.
void registerIconViewClass();

}  // namespace springboard
