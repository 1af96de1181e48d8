// The page indicator: a row of dots, one per page, centred in the bounds;
// the current page's dot is drawn in the current page's colour, the others
// dimmer. It only shows: touches pass through it.
#pragma once

#include "platform/ui/View.h"

#include <cstdint>
#include <vector>

namespace ui {

class PageControl : public View {
public:
    using Ptr = std::shared_ptr<PageControl>;
    static constexpr double dotDiameter = 7.0;
    static constexpr double dotSpacing = 9.0;  // between neighbouring dots' edges
    static constexpr double height = 37.0;

    explicit PageControl(Rect frame = {});
    static Ptr make(Rect frame = {}) { return std::make_shared<PageControl>(frame); }
    const char* className() const override { return "UIPageControl"; }

    // Negative counts become 0; the current page stays within 0..count-1.
    std::int64_t numberOfPages() const { return pages_; }
    void setNumberOfPages(std::int64_t n);
    std::int64_t currentPage() const { return current_; }
    void setCurrentPage(std::int64_t page);
    // With a single page (or none) nothing is shown.
    bool hidesForSinglePage() const { return hidesForSinglePage_; }
    void setHidesForSinglePage(bool h);

    const Color& pageIndicatorTintColor() const { return dotColor_; }
    void setPageIndicatorTintColor(const Color& c);
    const Color& currentPageIndicatorTintColor() const { return currentColor_; }
    void setCurrentPageIndicatorTintColor(const Color& c);

    // The dot views, one per page, in order.
    const std::vector<View::Ptr>& dots() const { return dots_; }
    // The width of the row of dots for a number of pages, and the control's size for it.
    static double widthForPages(std::int64_t pages);
    Size sizeThatFits(Size size) const override;
    Size intrinsicContentSize() const override { return sizeThatFits({}); }
    void layoutSubviews() override;

private:
    void rebuild();
    void restyle();

    std::int64_t pages_ = 0;
    std::int64_t current_ = 0;
    bool hidesForSinglePage_ = false;
    Color dotColor_{1, 1, 1, 0.35};
    Color currentColor_ = Color::white();
    std::vector<View::Ptr> dots_;
};

}  // namespace ui
