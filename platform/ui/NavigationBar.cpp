/*
 * Draws and arranges the strip at the top of a navigation stack. The constructor builds the title,
 * back button and hairline once; show() then swaps in the top item's own views and texts and asks
 * for a layout, and layoutSubviews() shares out the width between them. A tap on the back button
 * only runs onBack, so the owner decides what going back means.
 */
#include "platform/ui/NavigationBar.h"

#include "platform/ui/Screen.h"
#include "platform/ui/ViewController.h"

#include <cairo.h>

#include <algorithm>
#include <cmath>

namespace ui {

namespace {
constexpr double kEdgeMargin = 8;
constexpr double kTitleFontSize = 17;
const Color kBarColor{247.0 / 255, 247.0 / 255, 247.0 / 255, 1};
const Color kHairline{0, 0, 0, 0.3};

constexpr Size kChevronSize{13, 21};

Image::Ptr backChevron(const Color& c) {
    return Image::draw(kChevronSize, Screen::main().scale(), [&](cairo_t* cr) {
        cairo_set_source_rgba(cr, c.r, c.g, c.b, c.a);
        cairo_set_line_width(cr, 3);
        cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
        cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
        cairo_move_to(cr, 11, 1.5);
        cairo_line_to(cr, 2, 10.5);
        cairo_line_to(cr, 11, 19.5);
        cairo_stroke(cr);
    });
}
}  // namespace

NavigationBar::NavigationBar()
    : View(Rect{0, 0, Screen::main().bounds().width(), statusBarHeight + barHeight}), title_(Label::make()),
      back_(Button::make(ButtonType::system)), hairline_(View::make()) {
    setBackgroundColor(kBarColor);
    setAutoresizingMask(Autoresizing::FlexibleWidth);
    title_->setFontName("HelveticaNeue-Bold");
    title_->setFontSize(kTitleFontSize);
    title_->setTextAlignment(TextAlignment::center);
    back_->titleLabel().setFontSize(kTitleFontSize);
    back_->setHidden(true);
    // onBack is read at the tap, so it may be set or replaced at any time after construction.
    back_->addTarget(ControlEvent::TouchUpInside, [this](Control&) {
        if (onBack) onBack();
    });
    hairline_->setBackgroundColor(kHairline);
    for (const auto& v : std::initializer_list<View::Ptr>{title_, back_, hairline_}) addSubview(v);
    tintColorDidChange();
}

void NavigationBar::show(const NavigationItem& top, const std::string& topTitle,
                         const std::optional<std::string>& backTitle) {
    // A view that has since been added to another parent is left there; only those still in this
    // bar are taken out.
    for (View::Ptr* shown : {&titleView_, &rightView_})
        if (*shown && (*shown)->superview() == this) (*shown)->removeFromSuperview();
    titleView_ = top.titleView();
    rightView_ = top.rightBarButtonItem() ? top.rightBarButtonItem()->customView() : nullptr;
    for (const View::Ptr& v : {titleView_, rightView_})
        if (v) addSubview(v);
    title_->setText(topTitle);
    title_->setHidden(titleView_ != nullptr);
    // An empty back title still shows the button, with the chevron alone; only a missing one hides
    // it.
    back_->setHidden(!backTitle);
    back_->setTitle(backTitle.value_or(""));
    setNeedsLayout();
}

// Back button at the left, right view at the right, the title centred on the
// bar. Where the back button's title would run into the centred title, the
// title moves right as far as there is room; only then is the back title
// shortened, down to the chevron, and only past that the title itself.
void NavigationBar::layoutSubviews() {
    const Rect b = bounds();
    const Rect bar{b.minX(), b.maxY() - barHeight, b.width(), barHeight};
    const double hairline = 1.0 / Screen::main().scale();
    // Starts at the bottom edge, so the line lies just outside the bar's bounds: at scale 2 it is
    // 0.5 points high.
    hairline_->setFrame({b.minX(), b.maxY(), b.width(), hairline});
    const double left = bar.minX() + kEdgeMargin;
    double right = bar.maxX() - kEdgeMargin;
    if (rightView_) {
        const Size s = rightView_->bounds().size;
        rightView_->setFrame({right - s.width, bar.midY() - s.height / 2, s.width, s.height});
        right -= s.width + kEdgeMargin;
    }
    const bool hasBack = !back_->isHidden();
    const double chevronRoom = hasBack ? kChevronSize.width + kEdgeMargin : 0;
    const Size titleSize = titleView_ ? titleView_->bounds().size : title_->sizeThatFits({});
    // A title label gives way to the right view and the chevron, but a custom title view keeps its
    // own width.
    const double titleWidth =
        titleView_ ? titleSize.width : std::min(std::ceil(titleSize.width), std::max(0.0, right - left - chevronRoom));
    double titleMin = left;
    if (hasBack) {
        // On a 320-point bar without a right view, left is 8 and right 312. A 280-point title
        // leaves room for a 16-point back button, so titleMin becomes 32.
        const double room = std::max(kChevronSize.width, right - left - titleWidth - kEdgeMargin);
        const double w = std::min(std::ceil(back_->sizeThatFits({}).width), room);
        back_->setFrame({left, bar.minY(), w, bar.height()});
        titleMin = left + w + kEdgeMargin;
    }
    // The outer min wins over titleMin, so the title never passes the right limit. A 100-point
    // title beside an 80-point back button stays centred at x = 110; a 120-point button pushes it
    // to 136.
    const double x = std::min(std::max(bar.midX() - titleWidth / 2, titleMin), right - titleWidth);
    if (titleView_) titleView_->setFrame({x, bar.midY() - titleSize.height / 2, titleSize.width, titleSize.height});
    else title_->setFrame({x, bar.minY(), titleWidth, bar.height()});
}

void NavigationBar::tintColorDidChange() { back_->setImage(backChevron(tintColor())); }

}  // namespace ui
