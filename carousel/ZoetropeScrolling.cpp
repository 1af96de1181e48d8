// How the offset moves: direct and animated scrolls, clamping and wrapping,
// flings that decelerate and snap, bounces, autoscroll, the cover-flow swing,
// the scroll update every change ends in, and the 60 Hz step timer.
#include "carousel/Zoetrope.h"
#include "carousel/ZoetropeShared.h"

#include "platform/ui/Transaction.h"

#include <algorithm>
#include <cmath>

using zoetrope::clampUnit;
using zoetrope::kAnimatedScrollDuration;
using zoetrope::kEpsilon;
using zoetrope::truncateToInt;

namespace {

constexpr double kStepInterval = 1.0 / 60;
// It must stay above zero: scrollByOffset jumps at once for a duration of 0, without the begin and
// end callbacks.
constexpr double kNudgeDuration = 0.01;
// A rate of 1 or more would keep all speed and never stop; such rates glide
// as this one does (3.3 seconds, whatever the speed).
constexpr double kLongestGlideRate = 0.99;
// From here on a double holds no fraction and n · floor(x / n) may miss x by
// more than n.
constexpr double kInexactOffset = 4503599627370496.0;  // 2^52

}  // namespace

// A rate of 0 leaves the timer running; step stops it once no other motion is left. Positive rates
// lower the offset, as step subtracts elapsed · rate.
void Zoetrope::setAutoscroll(double itemsPerSecond) {
    autoscroll_ = itemsPerSecond;
    if (autoscroll_ != 0) startAnimation();
}

// With wrapping the rounded index may pass the end: of 5 items, offset 4.6 rounds to 5 and becomes
// 0. Without items the result is -1.
std::int64_t Zoetrope::currentItemIndex() const { return clampedIndex(truncateToInt(std::round(scrollOffset_))); }

void Zoetrope::setCurrentItemIndex(std::int64_t index) { setScrollOffset(static_cast<double>(index)); }

void Zoetrope::setScrollOffset(double offset) {
    if (!std::isfinite(offset)) return;
    scrolling_ = false;
    decelerating_ = false;
    startOffset_ = offset;
    endOffset_ = offset;
    // Comes after the flags are cleared, so setting the present offset still halts a scroll or
    // glide.
    if (offset == scrollOffset_) return;
    scrollOffset_ = offset;
    // Sorted after the update, so the order matches the new transforms.
    didScroll();
    depthSortViews();
}

void Zoetrope::scrollByOffset(double distance, double duration) {
    // Testing the sum rejects a NaN or infinite distance before any motion state changes.
    if (!std::isfinite(scrollOffset_ + distance)) return;
    if (duration <= 0) {
        setScrollOffset(scrollOffset_ + distance);
        return;
    }
    decelerating_ = false;
    scrolling_ = true;
    startTime_ = foundation::mediaTime();
    startOffset_ = scrollOffset_;
    scrollDuration_ = duration;
    endOffset_ = startOffset_ + distance;
    // With wrapping the end may lie outside the range, so the motion runs straight across the seam
    // and didScroll wraps each step. Of 5 items, going from 4 to 0 scrolls to 5, which becomes 0.
    if (!wrapEnabled_) endOffset_ = clampedOffset(endOffset_);
    if (delegate_) delegate_->carouselWillBeginScrollingAnimation(*this);
    startAnimation();
}

void Zoetrope::scrollToOffset(double offset, double duration) {
    scrollByOffset(minScrollDistanceFromOffset(scrollOffset_, offset), duration);
}

void Zoetrope::scrollByNumberOfItems(std::int64_t count, double duration) {
    if (duration <= 0) {
        setScrollOffset(static_cast<double>(clampedIndex(previousItemIndex_ + count)));
        return;
    }
    const double k = static_cast<double>(count);
    // A started item counts as part of the first step: from 2.3, a count of 1 goes to 3 and a
    // count of -1 goes to 2. A count of 0 settles on the nearest item.
    const double target = count > 0   ? std::floor(scrollOffset_) + k
                          : count < 0 ? std::ceil(scrollOffset_) + k
                                      : std::round(scrollOffset_);
    scrollByOffset(target - scrollOffset_, duration);
}

void Zoetrope::scrollToItemAtIndexDuration(std::int64_t index, double duration) {
    scrollToOffset(static_cast<double>(index), duration);
}

void Zoetrope::scrollToItemAtIndex(std::int64_t index, bool animated) {
    scrollToItemAtIndexDuration(index, animated ? kAnimatedScrollDuration : 0);
}

std::int64_t Zoetrope::clampedIndex(std::int64_t index) const {
    const std::int64_t n = numberOfItems_;
    if (n <= 0) return -1;
    // Integer remainder: exact for every index, and in 0 .. n-1 for negative ones too.
    if (wrapEnabled_) return ((index % n) + n) % n;
    return std::clamp<std::int64_t>(index, 0, n - 1);
}

// Wrapping gives an offset from 0 up to n, so with 5 items -0.5 becomes 4.5. Otherwise the last
// item's index, n - 1, is the upper limit. Without items the result is -1, as in clampedIndex.
double Zoetrope::clampedOffset(double offset) const {
    const double n = static_cast<double>(numberOfItems_);
    if (numberOfItems_ <= 0) return -1.0;
    if (wrapEnabled_ && std::fabs(offset) >= kInexactOffset) {
        const double remainder = std::fmod(offset, n);  // exact
        // fmod keeps the sign of the offset, so a negative remainder is moved up by one turn.
        return remainder < 0 ? remainder + n : remainder;
    }
    if (wrapEnabled_) return offset - n * std::floor(offset / n);
    return std::clamp(offset, 0.0, n - 1);
}

std::int64_t Zoetrope::minScrollDistanceFromIndex(std::int64_t from, std::int64_t to) const {
    const std::int64_t direct = to - from;
    if (!wrapEnabled_) return direct;
    // The way across the seam, signed against the direct way. Of 10 items, 1 to 9 is 8 directly
    // and 1 + 10 - 9 = 2 around, so the result is -2. A tie goes to the direct way.
    std::int64_t around = std::min(from, to) + numberOfItems_ - std::max(from, to);
    if (to > from) around = -around;
    return std::llabs(direct) <= std::llabs(around) ? direct : around;
}

double Zoetrope::minScrollDistanceFromOffset(double from, double to) const {
    const double direct = to - from;
    if (!wrapEnabled_) return direct;
    double around = std::min(from, to) + static_cast<double>(numberOfItems_) - std::max(from, to);
    if (to > from) around = -around;
    return std::fabs(direct) <= std::fabs(around) ? direct : around;
}

// The signed distance in items that a fling glides: speed 30 at rate 0.95 gives 30 / (60 · 0.05) =
// 10.
double Zoetrope::decelerationDistance() const {
    double rate = decelerationRate_;
    if (rate >= 1)
        rate = kLongestGlideRate;
    else if (rate < 0)
        rate = 0;  // no speed kept: the shortest glide
    // v² / (2 · 30 · v · (1 - rate)), written so that it keeps the sign of v and is 0 at rest.
    return startVelocity_ / (60.0 * (1.0 - rate));
}

bool Zoetrope::shouldDecelerate() const {
    return std::fabs(startVelocity_) > 2 && std::fabs(decelerationDistance()) > 0.1;
}

bool Zoetrope::shouldScroll() const {
    return std::fabs(startVelocity_) > 2 &&
           std::fabs(scrollOffset_ - static_cast<double>(currentItemIndex())) > 0.1;
}

// Paging ignores the glide length and ends at the next boundary: from 2.3 forwards that is 3.
// Stopping at a boundary rounds the far end outwards instead, so 2.3 + 2.5 = 4.8 becomes 5. The
// limits are applied after this rounding.
void Zoetrope::startDecelerating() {
    const double distance = decelerationDistance();
    startOffset_ = scrollOffset_;
    endOffset_ = startOffset_ + distance;
    if (pagingEnabled_)
        endOffset_ = distance > 0 ? std::ceil(startOffset_) : std::floor(startOffset_);
    else if (stopAtItemBoundary_)
        endOffset_ = distance > 0 ? std::ceil(endOffset_) : std::floor(endOffset_);
    if (!wrapEnabled_) {
        if (bounces_)
            endOffset_ = std::clamp(endOffset_, -bounceDistance_,
                                    static_cast<double>(numberOfItems_ - 1) + bounceDistance_);
        else
            endOffset_ = clampedOffset(endOffset_);
    }
    startTime_ = foundation::mediaTime();
    // Under even braking the mean speed is half the starting speed, so 5 items at speed 10 take 1
    // second. startVelocity_ must not be 0 here, which shouldDecelerate makes sure of when asked
    // first.
    scrollDuration_ = std::fabs(endOffset_ - startOffset_) / std::fabs(startVelocity_ / 2);
    // An empty glide never starts, as stepDeceleration divides by its duration.
    if (endOffset_ != startOffset_) {
        decelerating_ = true;
        startAnimation();
    }
}

// Two cubic halves that meet at 0.5: 0.25 gives 0.0625 and 0.75 gives 0.9375.
double Zoetrope::easeInOut(double time) {
    if (time < 0.5) {
        const double t = time * 2;
        return 0.5 * t * t * t;
    }
    const double t = time * 2 - 2;
    return 0.5 * t * t * t + 1;
}

// An offset that clamping would change rests in the bounce zone and must come back even when
// snapping is off. Autoscroll suppresses both cases.
bool Zoetrope::wantsSnapToItem() const {
    return (scrollToItemBoundary_ || std::fabs(scrollOffset_ - clampedOffset(scrollOffset_)) > kEpsilon) &&
           autoscroll_ == 0;
}

void Zoetrope::snapToCurrentItem(bool flickOneFurther) {
    const std::int64_t current = currentItemIndex();
    if (std::fabs(scrollOffset_ - static_cast<double>(current)) < kEpsilon)
        scrollToItemAtIndexDuration(current, kNudgeDuration);
    else if (flickOneFurther && shouldScroll())
        scrollToItemAtIndex(current + (startVelocity_ > 0 ? 1 : -1), true);
    else
        scrollToItemAtIndex(current, true);
}

// One motion runs per tick, the first that applies, so the toggle swings back only when nothing
// else moves. The timer stops only when no branch has work left.
void Zoetrope::step() {
    pushAnimationState(false);
    const double now = foundation::mediaTime();
    const double elapsed = now - lastTime_;
    // Updated on every tick, even if elapsed goes unused, so autoscroll taking over from another
    // motion advances by one tick only.
    lastTime_ = now;

    if (scrolling_ && !dragging_)
        stepAnimatedScroll(now);
    else if (decelerating_)
        stepDeceleration(now);
    else if (autoscroll_ != 0 && !dragging_)
        setScrollOffset(clampedOffset(scrollOffset_ - elapsed * autoscroll_));
    else if (std::fabs(toggle_) > kEpsilon)
        stepToggleSwing(now);
    else if (autoscroll_ == 0)
        stopAnimation();  // idle
    popAnimationState();
}

void Zoetrope::stepAnimatedScroll(double now) {
    const double progress = std::min(1.0, (now - startTime_) / scrollDuration_);
    scrollOffset_ = startOffset_ + (endOffset_ - startOffset_) * easeInOut(progress);
    didScroll();
    if (progress < 1) return;
    // Cleared before the delegate is told, so a scroll begun in answer is not cancelled here.
    scrolling_ = false;
    depthSortViews();
    notifyAnimated(&ZoetropeDelegate::carouselDidEndScrollingAnimation);
}

void Zoetrope::stepDeceleration(double now) {
    const double t = std::min(scrollDuration_, now - startTime_);
    // Brakes evenly to zero speed at the end. With speed 10 over 1 second, the offset has moved
    // 3.75 after half a second and 5 at the end.
    const double acceleration = -startVelocity_ / scrollDuration_;
    scrollOffset_ = startOffset_ + startVelocity_ * t + 0.5 * acceleration * t * t;
    didScroll();
    if (std::fabs(t - scrollDuration_) >= kEpsilon) return;

    decelerating_ = false;
    notifyAnimated(&ZoetropeDelegate::carouselDidEndDecelerating);
    if (wantsSnapToItem()) {
        snapToCurrentItem(false);
        return;
    }
    // Resting between items: swing the cover flow back from where it stopped.
    double d = std::round(scrollOffset_) - scrollOffset_;
    if (d > 0.5)
        d -= 1;
    else if (d < -0.5)
        d += 1;
    // Backdates the swing by the distance from the item: a rest at 2.3 gives d = -0.3, so toggle_
    // is 0.3 and 0.12 s count as already elapsed.
    toggleTime_ = now - 0.4 * std::fabs(d);
    toggle_ = clampUnit(-d);
}

void Zoetrope::stepToggleSwing(double now) {
    // Faster after fast flings: 0.2 to 0.4 s back from a full swing.
    const double duration = startVelocity_ == 0 ? 0.4 : 0.2 + 0.2 * std::min(1.0, 1.0 / std::fabs(startVelocity_));
    const double eased = easeInOut(std::min(1.0, (now - toggleTime_) / duration));
    // Only the sign of the old toggle_ matters; its size comes from the time and reaches 0 when
    // the swing ends.
    toggle_ = toggle_ < 0 ? eased - 1 : 1 - eased;
    didScroll();
}

void Zoetrope::didScroll() {
    const std::int64_t n = numberOfItems_;
    if (wrapEnabled_ || !bounces_) {
        scrollOffset_ = clampedOffset(scrollOffset_);
    } else {
        const double lowest = -bounceDistance_;
        const double highest = static_cast<double>(std::max<std::int64_t>(n - 1, 0)) + bounceDistance_;
        if (scrollOffset_ < lowest || scrollOffset_ > highest) {
            scrollOffset_ = scrollOffset_ < lowest ? lowest : highest;
            // Speed is spent at the bounce limit, so shouldScroll refuses to flick one item
            // further.
            startVelocity_ = 0;
        }
    }

    // Measured from the new index back to the old one, so a step forward gives -1, also across the
    // seam. The toggle starts there and swings back to 0 on the timer, even after a direct scroll.
    const std::int64_t indexChange = minScrollDistanceFromIndex(currentItemIndex(), previousItemIndex_);
    if (indexChange != 0) {
        toggleTime_ = foundation::mediaTime();
        toggle_ = clampUnit(static_cast<double>(indexChange));
        startAnimation();
    }

    // Loading goes first because the layout pass visits only the views held in itemViews_.
    loadUnloadViews();
    transformItemViews();

    if (std::fabs(scrollOffset_ - previousScrollOffset_) > kEpsilon)
        notifyAnimated(&ZoetropeDelegate::carouselDidScroll);
    if (previousItemIndex_ != currentItemIndex()) notifyAnimated(&ZoetropeDelegate::carouselCurrentItemIndexDidChange);

    // Stored last, since the index change and both notifications above compare against the old
    // values.
    previousScrollOffset_ = scrollOffset_;
    previousItemIndex_ = currentItemIndex();
}

void Zoetrope::startAnimation() {
    if (timer_) return;
    // The first step measures its elapsed time from now, not from a step of
    // an earlier motion, so autoscroll does not jump when the timer restarts.
    lastTime_ = foundation::mediaTime();
    // The callback holds a bare this, so the timer must be invalidated before the carousel is
    // destroyed.
    timer_ = foundation::RunLoop::main().scheduleTimer(kStepInterval, true, [this] { step(); });
}

void Zoetrope::stopAnimation() {
    if (!timer_) return;
    timer_->invalidate();
    timer_.reset();
}

// Each call needs a matching popAnimationState. With false, itemPass sees actions disabled and
// layOutItem writes alpha and transform straight to the layers.
void Zoetrope::pushAnimationState(bool enabled) {
    ui::Transaction::begin();
    ui::Transaction::setDisableActions(!enabled);
}

void Zoetrope::popAnimationState() { ui::Transaction::commit(); }
