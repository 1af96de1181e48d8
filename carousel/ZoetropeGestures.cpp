// The clients and the touches: the data source and delegate, the option
// questions and notifications, which touches each recognizer takes, and what
// a drag, a tap and a long hold do.
#include "carousel/Zoetrope.h"

#include <algorithm>
#include <cmath>

namespace {

// Items per second, far beyond any finger: keeps a fling's arithmetic finite.
constexpr double kMaxVelocity = 1e5;

}  // namespace

// The same pointer again is ignored, so a source whose contents changed needs an explicit
// reloadData.
void Zoetrope::setDataSource(ZoetropeDataSource* dataSource) {
    if (dataSource == dataSource_) return;
    dataSource_ = dataSource;
    if (dataSource_) reloadData();
}

// A new delegate may answer the layout options differently, so the items are laid out again.
// Without a data source the layout pass would return at once, so none is requested.
void Zoetrope::setDelegate(ZoetropeDelegate* delegate) {
    if (delegate == delegate_) return;
    delegate_ = delegate;
    if (delegate_ && dataSource_) setNeedsLayout();
}

double Zoetrope::valueForOption(ZoetropeOption option, double defaultValue) {
    return delegate_ ? delegate_->valueForOption(*this, option, defaultValue) : defaultValue;
}

// The transaction enables implicit animations around the callback, so what the client changes in
// it can animate. Push and pop must stay paired.
void Zoetrope::notifyAnimated(void (ZoetropeDelegate::*notification)(Zoetrope&)) {
    if (!delegate_) return;
    pushAnimationState(true);
    (delegate_->*notification)(*this);
    popAnimationState();
}

// Climbs from the touched view and stops below the content view, so the engine's own views are not
// asked. A null view gives false.
bool Zoetrope::touchHandledBySubview(const ui::View* touched, bool moved) const {
    for (const ui::View* v = touched; v && v != contentView_.get(); v = v->superview())
        if (moved ? v->handlesTouchesMoved() : v->handlesTouchesBegan()) return true;
    return false;
}

// Decides whether a drag may start on a view that handles moves itself. The innermost scroll view
// decides; outer ones are ignored.
bool Zoetrope::panMayTakeTouch(const ui::View* touched) const {
    if (!touchHandledBySubview(touched, true)) return true;
    const ui::View* scrollView = nullptr;
    bool insideButton = false;
    for (const ui::View* v = touched; v && v != contentView_.get(); v = v->superview()) {
        insideButton = insideButton || v->isButton();
        if (!scrollView && v->isScrollView()) scrollView = v;
    }
    // With no scroll view in between, only a button gives up its touch to a drag; other views that
    // handle moves keep it.
    if (!scrollView) return insideButton;
    // Inner content that can scroll along our axis keeps the touch.
    const ui::Size content = scrollView->contentSize();
    const ui::Rect frame = scrollView->frame();
    // In a horizontal carousel, content 300 wide in a frame 320 wide lets the pan start, while
    // content 600 wide keeps the touch.
    return !scrollView->canScroll() ||
           (vertical_ ? content.height <= frame.height() : content.width <= frame.width());
}

bool Zoetrope::shouldReceiveTouch(ui::GestureRecognizer& recognizer, const ui::Touch& touch) {
    if (scrollEnabled_) {
        // Any new touch stops a running scroll or deceleration where it is.
        dragging_ = false;
        scrolling_ = false;
        decelerating_ = false;
    }
    const ui::View* touched = touch.view.get();
    if (&recognizer == tap_.get()) {
        std::int64_t index = indexOfItemViewOrSubview(touched);
        // A container can be wider than its item view, so a touch may land on the container
        // itself. Climbing from there finds no item, so its last subview, the item view, is tried.
        if (index == NSNotFound && centerItemWhenSelected_ && touched && !touched->subviews().empty())
            index = indexOfItemViewOrSubview(touched->subviews().back().get());
        if (index == NSNotFound) return true;
        return !touchHandledBySubview(touched, false);
    }
    if (&recognizer == pan_.get()) return scrollEnabled_ && panMayTakeTouch(touched);
    return true;
}

// Equal movement on both axes counts as along the axis. A translation of (12, 5) begins a
// horizontal pan but not a vertical one.
bool Zoetrope::gestureRecognizerShouldBegin(ui::GestureRecognizer& recognizer) {
    if (&recognizer != pan_.get() || !ignorePerpendicularSwipes_) return true;
    const ui::Point translation = pan_->translationInView(this);
    return vertical_ ? std::fabs(translation.x) <= std::fabs(translation.y)
                     : std::fabs(translation.x) >= std::fabs(translation.y);
}

void Zoetrope::didPan(ui::GestureRecognizer&) {
    // Without an item width a drag distance has no meaning in items.
    if (!scrollEnabled_ || numberOfItems_ == 0 || itemWidth_ == 0) return;
    switch (pan_->state()) {
    case ui::GestureState::Began:
        dragging_ = true;
        scrolling_ = false;
        decelerating_ = false;
        // The baseline is the translation already made at recognition, so the first change does
        // not jump by that distance.
        previousTranslation_ = alongAxis(pan_->translationInView(this));
        if (delegate_) delegate_->carouselWillBeginDragging(*this);
        break;
    case ui::GestureState::Changed: {
        const double translation = alongAxis(pan_->translationInView(this));
        const double delta = translation - previousTranslation_;
        double resistance = 1;
        // Past the ends the drag gets stiffer. With a bounce distance of 1 and an offset of -0.25
        // the resistance is 0.75; a full item beyond the end it reaches 0.
        if (!wrapEnabled_ && bounces_) {
            const double excess = std::fabs(scrollOffset_ - clampedOffset(scrollOffset_));
            resistance = 1 - std::min(excess, bounceDistance_) / bounceDistance_;
        }
        previousTranslation_ = translation;
        // Finger and offset run in opposite directions, hence the minus: -500 points per second
        // over items 100 wide gives 5 items per second at scroll speed 1.
        const double velocity = -(scrollSpeed_ * resistance * alongAxis(pan_->velocityInView(this))) / itemWidth_;
        // NaN is tested first because std::clamp would pass it through.
        startVelocity_ = std::isnan(velocity) ? 0 : std::clamp(velocity, -kMaxVelocity, kMaxVelocity);
        // A move too large to be a number of items leaves the offset where it is.
        const double change = delta * resistance * offsetMultiplier_ / itemWidth_;
        if (std::isfinite(scrollOffset_ - change)) scrollOffset_ -= change;
        didScroll();
        break;
    }
    // A cancelled or failed pan ends like a finished one; otherwise dragging_ would stay set.
    case ui::GestureState::Ended:
    case ui::GestureState::Cancelled:
    case ui::GestureState::Failed:
        dragging_ = false;
        didDrag_ = true;
        if (shouldDecelerate()) {
            didDrag_ = false;
            startDecelerating();
        }
        if (delegate_) {
            pushAnimationState(true);
            delegate_->carouselDidEndDragging(*this, decelerating_);
            popAnimationState();
        }
        // The drag ends in one of three ways: it decelerates, snaps to an item, or stays put and
        // only has its views put in depth order.
        if (decelerating_)
            notifyAnimated(&ZoetropeDelegate::carouselWillBeginDecelerating);
        else if (wantsSnapToItem())
            snapToCurrentItem(true);
        else
            depthSortViews();
        break;
    case ui::GestureState::Possible:
        break;
    }
}

void Zoetrope::didTap(ui::GestureRecognizer& recognizer) {
    if (recognizer.state() != ui::GestureState::Ended) return;
    const ui::View::Ptr view = itemViewAtPoint(recognizer.locationInView(contentView_.get()));
    const std::int64_t index = view ? indexOfItemView(view.get()) : NSNotFound;
    if (index == NSNotFound) return;

    // A refused tap selects nothing, but the touch has already stopped any motion, so an
    // autoscrolling carousel is brought back to its current item.
    if (delegate_ && !delegate_->shouldSelectItemAtIndex(*this, index)) {
        if (scrollEnabled_ && scrollToItemBoundary_ && autoscroll_ != 0) scrollToItemAtIndex(currentItemIndex(), true);
        return;
    }
    const std::int64_t current = currentItemIndex();
    // The current item is scrolled to as well, since the touch may have stopped a scroll between
    // two items.
    if ((index != current && centerItemWhenSelected_) || (index == current && scrollToItemBoundary_))
        scrollToItemAtIndex(index, true);
    if (delegate_) delegate_->didSelectItemAtIndex(*this, index);
}

// Reports once, when the hold is recognized and not when the finger lifts. Unlike a tap, a hold
// that hits no item is still reported, with NSNotFound.
void Zoetrope::didLongPress(ui::GestureRecognizer& recognizer) {
    if (recognizer.state() != ui::GestureState::Began) return;
    const ui::View::Ptr view = itemViewAtPoint(recognizer.locationInView(contentView_.get()));
    const std::int64_t index = view ? indexOfItemView(view.get()) : NSNotFound;
    if (delegate_ && delegate_->providesDidHoldItemAtIndex()) delegate_->didHoldItemAtIndex(*this, index);
}
