/*
 * Keeps a row of round dot views in step with a page count and a current page. A new count or
 * hiding rule throws the dots away and builds others, while a new page or colour only repaints
 * those present. Positions are worked out in layoutSubviews, so a rebuild asks for a layout.
 */
#include "platform/ui/PageControl.h"

#include <algorithm>

namespace ui {

PageControl::PageControl(Rect frame) : View(frame) { setUserInteractionEnabled(false); }

void PageControl::setNumberOfPages(std::int64_t n) {
    pages_ = std::max<std::int64_t>(0, n);
    // Going from 5 pages to 3 with page 4 current leaves page 2. The inner max keeps the upper
    // bound at 0 for an empty control, as clamp needs its bounds in order.
    current_ = std::clamp<std::int64_t>(current_, 0, std::max<std::int64_t>(0, pages_ - 1));
    rebuild();
}

void PageControl::setCurrentPage(std::int64_t page) {
    current_ = std::clamp<std::int64_t>(page, 0, std::max<std::int64_t>(0, pages_ - 1));
    restyle();
}

void PageControl::setHidesForSinglePage(bool h) {
    hidesForSinglePage_ = h;
    rebuild();
}

void PageControl::setPageIndicatorTintColor(const Color& c) {
    dotColor_ = c;
    restyle();
}

void PageControl::setCurrentPageIndicatorTintColor(const Color& c) {
    currentColor_ = c;
    restyle();
}

double PageControl::widthForPages(std::int64_t pages) {
    // Gaps lie only between dots: 3 pages give 3 * 7 + 2 * 9 = 39.
    return pages > 0 ? double(pages) * dotDiameter + double(pages - 1) * dotSpacing : 0;
}

Size PageControl::sizeThatFits(Size) const { return {widthForPages(pages_) + 2 * dotSpacing, height}; }

// One dot view per page; none at all when a single page is hidden.
void PageControl::rebuild() {
    for (const auto& dot : dots_) dot->removeFromSuperview();
    dots_.clear();
    const bool shown = pages_ > (hidesForSinglePage_ ? 1 : 0);
    for (std::int64_t i = 0; shown && i < pages_; ++i) {
        auto dot = View::make({0, 0, dotDiameter, dotDiameter});
        dot->layer().setCornerRadius(dotDiameter / 2);
        dot->setUserInteractionEnabled(false);
        addSubview(dot);
        dots_.push_back(std::move(dot));
    }
    restyle();
    setNeedsLayout();
}

void PageControl::restyle() {
    for (std::size_t i = 0; i < dots_.size(); ++i)
        dots_[i]->setBackgroundColor(std::int64_t(i) == current_ ? currentColor_ : dotColor_);
}

void PageControl::layoutSubviews() {
    const double step = dotDiameter + dotSpacing;
    // Three dots in a width of 100 start at 50 - 19.5 = 30.5, with centres at 34, 50 and 66.
    const double left = bounds().midX() - widthForPages(std::int64_t(dots_.size())) / 2;
    for (std::size_t i = 0; i < dots_.size(); ++i)
        dots_[i]->setCenter({left + double(i) * step + dotDiameter / 2, bounds().midY()});
}

}  // namespace ui
