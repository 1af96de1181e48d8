// A view whose bounds origin is the content offset: its subviews are laid
// out in content coordinates and the visible part moves as the offset does.
// A one-finger drag scrolls vertically, the offset clamped to the content
// size grown by the content inset.
#pragma once

#include "platform/ui/Gesture.h"
#include "platform/ui/View.h"

#include <functional>
#include <memory>

namespace ui {

class ScrollView : public View {
public:
    using Ptr = std::shared_ptr<ScrollView>;
    explicit ScrollView(Rect frame = {});
    static Ptr make(Rect frame = {}) { return std::make_shared<ScrollView>(frame); }
    const char* className() const override { return "UIScrollView"; }
    bool isScrollView() const override { return true; }
    bool canScroll() const override { return scrollEnabled_; }

    Point contentOffset() const { return bounds().origin; }
    void setContentOffset(Point offset, bool animated = false);
    Size contentSize() const override { return contentSize_; }
    void setContentSize(Size s) { contentSize_ = s; }
    const EdgeInsets& contentInset() const { return contentInset_; }
    void setContentInset(const EdgeInsets& inset) { contentInset_ = inset; }
    bool isScrollEnabled() const { return scrollEnabled_; }
    void setScrollEnabled(bool e);

    // The vertical offsets a drag can reach: from -inset.top to the content's
    // end (with the bottom inset) at the bottom edge, never above the first.
    double minimumOffsetY() const { return -contentInset_.top; }
    double maximumOffsetY() const;
    // Scrolls vertically, as little as it takes, so that `rect` (content
    // coordinates) shows between the insets, within the reachable offsets.
    void scrollRectToVisible(const Rect& rect);
    bool isDragging() const { return dragging_; }
    PanGestureRecognizer& panGestureRecognizer() { return *pan_; }

    // Told after every change of the offset.
    std::function<void(ScrollView&)> onScroll;

protected:
    // The offset changed: subclasses bring what came into view.
    virtual void didScroll() {}
    // A drag by the user is about to scroll.
    virtual void willBeginDragging() {}

private:
    void panned();
    std::shared_ptr<PanGestureRecognizer> pan_;
    Point dragStart_;
    Size contentSize_;
    EdgeInsets contentInset_;
    bool scrollEnabled_ = true;
    bool dragging_ = false;
};

}  // namespace ui
