/*
 * Routes each touch to the recognizers that follow it and runs their state machines. At touch down
 * the window gathers them into a session, which it holds until the touch ends; the recognizers
 * refer to it weakly. Each touch then goes through deliver(), which drops it for a recognizer that
 * is already finished and otherwise calls the handler for its phase. Handlers change state through
 * setState(), which first lets the session fail rivals and then runs the targets. A finished state
 * lasts until the next touch down resets it.
 */
#include "platform/ui/Gesture.h"

#include "platform/foundation/RunLoop.h"
#include "platform/ui/Window.h"

#include <algorithm>
#include <cmath>

namespace ui {

// The recognizers following one touch, for exclusivity between them.
class TouchSession {
public:
    std::shared_ptr<View> view;
    Point touchLocation;
    std::vector<std::shared_ptr<GestureRecognizer>> recognizers;

    // Either side can decide: the other yields by itself, or the winner insists. Recognizers past
    // Possible are left alone, so two that have both begun can run together.
    void began(const GestureRecognizer& winner) {
        for (const auto& other : recognizers)
            if (other.get() != &winner && other->state_ == GestureState::Possible &&
                (other->canBePreventedBy(winner) || winner.canPrevent(*other)))
                other->setState(GestureState::Failed);
    }
};

namespace {
bool isFinal(GestureState s) {
    return s == GestureState::Ended || s == GestureState::Cancelled || s == GestureState::Failed;
}

Point toView(Point inWindow, const View* v) { return v ? v->convertPointFromView(inWindow, nullptr) : inWindow; }
}  // namespace

Point Touch::locationInView(const View* v) const { return toView(locationInWindow, v); }

// ---- base

GestureRecognizer::~GestureRecognizer() = default;

void GestureRecognizer::addTarget(Action action) {
    // An empty std::function would throw when called, so it is not stored.
    if (action) targets_.push_back(std::move(action));
}

void GestureRecognizer::setEnabled(bool e) {
    enabled_ = e;
    // With no live session there is no touch to break off, and the state stays as it is.
    if (e || session_.expired()) return;
    if (state_ == GestureState::Began || state_ == GestureState::Changed) setState(GestureState::Cancelled);
    else if (state_ == GestureState::Possible) setState(GestureState::Failed);
}

Point GestureRecognizer::locationInView(const View* v) const { return touch_.locationInView(v); }

double GestureRecognizer::distance(Point a, Point b) { return std::hypot(a.x - b.x, a.y - b.y); }

void GestureRecognizer::setState(GestureState s) {
    const GestureState previous = state_;
    state_ = s;
    // A tap goes straight from Possible to Ended, and that counts as recognizing. A pan ending
    // after Began does not, as its rivals were told at Began.
    const bool recognized = s == GestureState::Began || (s == GestureState::Ended && previous == GestureState::Possible);
    if (recognized)
        if (auto session = session_.lock()) session->began(*this);
    if (s == GestureState::Failed && previous != GestureState::Failed) didFail();
    if (s == GestureState::Possible || s == GestureState::Failed) return;
    // Runs over a copy, because a target may add another one and so reallocate the vector being
    // walked.
    const auto targets = targets_;
    for (const auto& target : targets) target(*this);
}

// May change the state: after false the recognizer is already Failed, so callers simply stop.
bool GestureRecognizer::mayBegin() {
    if (delegate_ && !delegate_->gestureRecognizerShouldBegin(*this)) {
        setState(GestureState::Failed);
        return false;
    }
    return true;
}

void GestureRecognizer::reset() { state_ = GestureState::Possible; }

// Targets hear of a cancellation only if the gesture had begun; a still-possible one fails
// silently.
void GestureRecognizer::touchCancelled(const Touch&) {
    if (state_ == GestureState::Began || state_ == GestureState::Changed) setState(GestureState::Cancelled);
    else if (state_ == GestureState::Possible) setState(GestureState::Failed);
}

void GestureRecognizer::deliver(const Touch& touch) {
    // The kept copies do not hold the view: the recognizer belongs to a view
    // of that tree, and holding it would keep the tree alive for ever.
    Touch kept = touch;
    kept.view.reset();
    if (touch.phase == TouchPhase::Began) {
        // Resetting here rather than at the end of a touch keeps the final state readable between
        // touches.
        if (state_ != GestureState::Possible) reset();
        first_ = kept;
    } else if (isFinal(state_)) {
        return;
    }
    touch_ = kept;
    switch (touch.phase) {
    case TouchPhase::Began: touchBegan(touch); break;
    case TouchPhase::Moved: touchMoved(touch); break;
    case TouchPhase::Ended: touchEnded(touch); break;
    case TouchPhase::Cancelled: touchCancelled(touch); break;
    }
}

// ---- pan

void PanGestureRecognizer::touchBegan(const Touch& touch) {
    origin_ = touch.locationInWindow;
    addSample(touch);
}

void PanGestureRecognizer::touchMoved(const Touch& touch) {
    addSample(touch);
    if (state() == GestureState::Possible) {
        // Exactly 10 points is not enough. The delegate is asked only past that distance, and a
        // refusal fails the pan for the rest of the touch.
        if (distance(firstTouch().locationInWindow, touch.locationInWindow) > hysteresis && mayBegin())
            setState(GestureState::Began);
    } else {
        setState(GestureState::Changed);
    }
}

void PanGestureRecognizer::touchEnded(const Touch& touch) {
    addSample(touch);
    setState(state() == GestureState::Possible ? GestureState::Failed : GestureState::Ended);
}

void PanGestureRecognizer::reset() {
    GestureRecognizer::reset();
    samples_.clear();
}

void PanGestureRecognizer::addSample(const Touch& touch) {
    samples_.push_back({touch.locationInWindow, touch.timestamp});
    // Keep the window plus the sample just before it.
    const double horizon = touch.timestamp - velocityWindow;
    // With samples at 0.00, 0.05 and 0.12 s and a new one at 0.20, the horizon is 0.10: 0.00 goes
    // and 0.05 stays as the one before the window.
    auto firstInWindow = std::find_if(samples_.begin(), samples_.end(), [&](const Sample& s) { return s.timestamp >= horizon; });
    if (firstInWindow - samples_.begin() > 1) samples_.erase(samples_.begin(), firstInWindow - 1);
}

Point PanGestureRecognizer::translationInView(const View* v) const {
    const Point now = toView(currentTouch().locationInWindow, v), from = toView(origin_, v);
    return {now.x - from.x, now.y - from.y};
}

void PanGestureRecognizer::setTranslation(Point translation, const View* v) {
    const Point now = toView(currentTouch().locationInWindow, v);
    // Moves the starting point instead of storing an offset: with the finger at x 150 and a
    // translation of 20, the origin becomes 130.
    const Point from{now.x - translation.x, now.y - translation.y};
    origin_ = v ? v->convertPointToView(from, nullptr) : from;
}

// Over the samples of the last velocityWindow seconds; when the newest is the
// only one there, over the step from the one before it (the last movement).
Point PanGestureRecognizer::velocityInView(const View* v) const {
    if (samples_.size() < 2) return {};
    const Sample& last = samples_.back();
    const double horizon = last.timestamp - velocityWindow;
    auto first = std::find_if(samples_.begin(), samples_.end(), [&](const Sample& s) { return s.timestamp >= horizon; });
    // The newest sample always lies in the window, so the search succeeds, and the size check
    // above guarantees one to step back to.
    if (&*first == &last) --first;
    const double dt = last.timestamp - first->timestamp;
    // Samples with equal timestamps would otherwise divide by zero.
    if (dt <= 0) return {};
    const Point a = toView(first->location, v), b = toView(last.location, v);
    return {(b.x - a.x) / dt, (b.y - a.y) / dt};
}

// ---- tap

void TapGestureRecognizer::touchBegan(const Touch&) {}

void TapGestureRecognizer::touchMoved(const Touch& touch) {
    if (distance(firstTouch().locationInWindow, touch.locationInWindow) > allowableMovement)
        setState(GestureState::Failed);
}

void TapGestureRecognizer::touchEnded(const Touch& touch) {
    // Checked again at the lift, which may come at a new place without a move before it.
    const bool still = distance(firstTouch().locationInWindow, touch.locationInWindow) <= allowableMovement;
    const bool quick = touch.timestamp - firstTouch().timestamp <= maximumPressDuration;
    if (!still || !quick) setState(GestureState::Failed);
    else if (mayBegin()) setState(GestureState::Ended);
}

// ---- long press

LongPressGestureRecognizer::~LongPressGestureRecognizer() { stopTimer(); }

bool LongPressGestureRecognizer::canBePreventedBy(const GestureRecognizer& other) const {
    return dynamic_cast<const PanGestureRecognizer*>(&other) != nullptr;
}

void LongPressGestureRecognizer::touchBegan(const Touch&) {
    stopTimer();
    // The callback holds a bare `this`, so the destructor stops the timer.
    timer_ = foundation::RunLoop::main().scheduleTimer(minimumPressDuration_, false, [this] { pressLasted(); });
}

void LongPressGestureRecognizer::pressLasted() {
    timer_.reset();
    // A pan that begins fails this recognizer without stopping its timer, so the timer may still
    // fire and must find the state Possible.
    if (state() == GestureState::Possible && mayBegin()) setState(GestureState::Began);
}

void LongPressGestureRecognizer::touchMoved(const Touch& touch) {
    if (state() == GestureState::Possible) {
        if (distance(firstTouch().locationInWindow, touch.locationInWindow) > allowableMovement_) {
            stopTimer();
            setState(GestureState::Failed);
        }
    } else {
        setState(GestureState::Changed);
    }
}

void LongPressGestureRecognizer::touchEnded(const Touch&) {
    stopTimer();
    setState(state() == GestureState::Possible ? GestureState::Failed : GestureState::Ended);
}

void LongPressGestureRecognizer::touchCancelled(const Touch& touch) {
    stopTimer();
    GestureRecognizer::touchCancelled(touch);
}

void LongPressGestureRecognizer::reset() {
    stopTimer();
    GestureRecognizer::reset();
}

void LongPressGestureRecognizer::stopTimer() {
    if (timer_) timer_->invalidate();
    timer_.reset();
}

// ---- touch routing

// Recognizers of the hit view first, then those of each ancestor; each in the
// order added.
View* Window::sendTouch(TouchPhase phase, Point inWindow, double timestamp) {
    if (phase == TouchPhase::Began) {
        // One touch at a time: a new touch down first cancels an open one at its last known
        // location.
        if (session_) sendTouch(TouchPhase::Cancelled, session_->touchLocation, timestamp);
        View* hit = hitTest(inWindow);
        auto session = std::make_shared<TouchSession>();
        session->view = hit ? hit->self() : nullptr;
        session->touchLocation = inWindow;
        const Touch touch{phase, inWindow, timestamp, session->view, this};
        for (View* v = hit; v; v = v->superview())
            for (const auto& r : v->gestureRecognizers()) {
                if (!r->isEnabled()) continue;
                if (r->delegate() && !r->delegate()->shouldReceiveTouch(*r, touch)) continue;
                // The whole session is filled before the first delivery, so a recognizer that acts
                // at once already sees its rivals.
                r->session_ = session;
                session->recognizers.push_back(r);
            }
        session_ = session;
        for (const auto& r : session->recognizers) r->deliver(touch);
        return hit;
    }
    if (!session_) return nullptr;
    const auto session = session_;
    session->touchLocation = inWindow;
    const Touch touch{phase, inWindow, timestamp, session->view, this};
    // Closed before delivery, so a target that sends a new touch down finds no open touch to
    // cancel; the local pointer keeps the session alive meanwhile.
    if (phase == TouchPhase::Ended || phase == TouchPhase::Cancelled) session_.reset();
    // Order matters at the lift: of two nested taps the inner one ends first and fails the outer,
    // which then ignores the touch.
    for (const auto& r : session->recognizers) r->deliver(touch);
    return session->view.get();
}

}  // namespace ui
