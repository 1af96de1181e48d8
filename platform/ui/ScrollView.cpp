/*
 * Scrolls by moving the bounds origin, so subviews keep their frames. A pan is turned into a
 * clamped offset in panned and passed to setContentOffset, the common path for drags and calls
 * from code, which changes the bounds and then tells didScroll and onScroll.
 */
#include "platform/ui/ScrollView.h"

#include <algorithm>

namespace ui {

namespace {
constexpr double kScrollAnimationDuration = 0.3;
}  // namespace

ScrollView::ScrollView(Rect frame) : View(frame), pan_(std::make_shared<PanGestureRecognizer>()) {
    setClipsToBounds(true);
    pan_->addTarget([this](GestureRecognizer&) { panned(); });
    addGestureRecognizer(pan_);
}

double ScrollView::maximumOffsetY() const {
    // Content 1000 high in a view of 568 without insets reaches 432. Content shorter than the view
    // gives the minimum, so it cannot be dragged away.
    return std::max(minimumOffsetY(), contentSize_.height + contentInset_.bottom - bounds().height());
}

void ScrollView::scrollRectToVisible(const Rect& rect) {
    const double top = contentOffset().y + contentInset_.top;
    const double bottom = contentOffset().y + bounds().height() - contentInset_.bottom;
    double y = contentOffset().y;
    if (rect.origin.y < top) y = rect.origin.y - contentInset_.top;
    // When both edges stick out, the bottom one decides, as this test overrides the one above.
    if (rect.maxY() > bottom) y = rect.maxY() - bounds().height() + contentInset_.bottom;
    y = std::clamp(y, minimumOffsetY(), maximumOffsetY());
    setContentOffset({contentOffset().x, y});
}

void ScrollView::setContentOffset(Point offset, bool animated) {
    if (offset == contentOffset()) return;
    const Rect to{offset, bounds().size};
    if (animated) View::animate(kScrollAnimationDuration, [&] { setBounds(to); });
    else View::performWithoutAnimation([&] { setBounds(to); });
    didScroll();
    if (onScroll) onScroll(*this);
}

void ScrollView::setScrollEnabled(bool e) {
    scrollEnabled_ = e;
    pan_->setEnabled(e);
}

// The content follows the finger; the offset stays within the reachable range.
void ScrollView::panned() {
    switch (pan_->state()) {
    case GestureState::Began:
        willBeginDragging();
        dragging_ = true;
        dragStart_ = contentOffset();
        [[fallthrough]];
    case GestureState::Changed: {
        // Measured in the superview, because our own coordinates shift as the offset changes. A
        // finger 50 up from offset 100 gives 150.
        const double y = std::clamp(dragStart_.y - pan_->translationInView(superview()).y, minimumOffsetY(), maximumOffsetY());
        setContentOffset({dragStart_.x, y});
        break;
    }
    default: dragging_ = false; break;
    }
}

}  // namespace ui
