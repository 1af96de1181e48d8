#include "platform/ui/Control.h"

#include "platform/ui/Gesture.h"

namespace ui {

// Follows one touch on the control. It recognizes only when the finger lifts
// inside, so a pan or tap of an ancestor that begins first takes the touch,
// unless the control follows the finger itself: then it begins on the first
// move and keeps the touch.
class ControlTracker : public GestureRecognizer {
public:
    explicit ControlTracker(Control& control) : control_(control) {
        addTarget([this](GestureRecognizer&) {
            if (state() == GestureState::Cancelled) stop();
        });
    }
    bool canBePreventedBy(const GestureRecognizer&) const override { return true; }
    bool canPrevent(const GestureRecognizer&) const override { return following_; }

protected:
    void touchBegan(const Touch& touch) override {
        tracking_ = true;
        control_.setHighlighted(true);
        control_.sendActionsForControlEvents(ControlEvent::TouchDown);
        following_ = tracking_ && control_.beginTracking(touch.locationInView(&control_));
    }
    void touchMoved(const Touch& touch) override {
        control_.setHighlighted(inside(touch));
        if (!following_) return;
        setState(state() == GestureState::Possible ? GestureState::Began : GestureState::Changed);
        control_.continueTracking(touch.locationInView(&control_));
    }
    void touchEnded(const Touch& touch) override {
        tracking_ = false;
        control_.setHighlighted(false);
        if (following_) {
            following_ = false;
            control_.endTracking(touch.locationInView(&control_));
        }
        if (!inside(touch)) {
            setState(GestureState::Failed);
            control_.sendActionsForControlEvents(ControlEvent::TouchUpOutside);
            return;
        }
        setState(GestureState::Ended);
        // Ending let a competing recognizer fail first; only the winner acts.
        control_.touchUpInside();
    }
    // Cancelled, or a scroll took the touch away, before it lifted.
    void didFail() override { stop(); }

private:
    void stop() {
        if (!tracking_) return;
        tracking_ = false;
        control_.setHighlighted(false);
        if (following_) {
            following_ = false;
            control_.cancelTracking();
        }
        control_.sendActionsForControlEvents(ControlEvent::TouchCancel);
    }
    bool inside(const Touch& touch) const {
        const Rect reach = control_.bounds().insetBy(-Control::touchSlop, -Control::touchSlop);
        return reach.contains(touch.locationInView(&control_));
    }
    Control& control_;
    bool tracking_ = false;
    bool following_ = false;
};

Control::Control(Rect frame) : View(frame), tracker_(std::make_shared<ControlTracker>(*this)) {
    addGestureRecognizer(tracker_);
}

Control::~Control() = default;

void Control::addTarget(unsigned events, Action action) {
    if (events && action) targets_.push_back({events, std::move(action)});
}

void Control::sendActionsForControlEvents(unsigned events) {
    // An action may add targets or drop the last other owner of the control.
    const auto targets = targets_;
    const auto keepAlive = shared_from_this();
    for (const auto& t : targets)
        if (t.events & events) t.action(*this);
}

void Control::setEnabled(bool e) {
    if (enabled_ == e) return;
    enabled_ = e;
    tracker_->setEnabled(e);
    if (!e) highlighted_ = false;
    stateDidChange();
}

void Control::setSelected(bool s) {
    if (selected_ == s) return;
    selected_ = s;
    stateDidChange();
}

bool Control::isHighlighted() const { return highlighted_; }

void Control::setHighlighted(bool h) {
    if (highlighted_ == h) return;
    highlighted_ = h;
    stateDidChange();
}

ControlState Control::state() const {
    if (!enabled_) return ControlState::disabled;
    if (isHighlighted()) return ControlState::highlighted;
    if (selected_) return ControlState::selected;
    return ControlState::normal;
}

}  // namespace ui
