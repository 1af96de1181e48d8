// Gesture recognizers fed by synthetic single-finger touches (Window::sendTouch).
// At touch down the window hit-tests the view under the finger; every enabled
// recognizer attached to that view or an ancestor whose delegate accepts the
// touch follows it until it ends. Exclusivity: a pan that begins makes a
// still-possible tap or long press fail; a long press that begins makes a
// still-possible tap fail.
#pragma once

#include "platform/ui/Geometry.h"

#include <functional>
#include <memory>
#include <vector>

namespace foundation { class Timer; }

namespace ui {

class View;
class Window;
class GestureRecognizer;
class TouchSession;

enum class TouchPhase { Began, Moved, Ended, Cancelled };

struct Touch {
    TouchPhase phase = TouchPhase::Began;
    Point locationInWindow;
    double timestamp = 0;
    std::shared_ptr<View> view;  // the view hit at touch down
    Window* window = nullptr;

    // The location in a view's coordinates (null: the window's).
    Point locationInView(const View* v) const;
};

class GestureRecognizerDelegate {
public:
    virtual ~GestureRecognizerDelegate() = default;
    // Asked for every new touch before the recognizer sees it.
    virtual bool shouldReceiveTouch(GestureRecognizer&, const Touch&) { return true; }
    // Asked when the recognizer is about to begin (or, for a tap, to recognize).
    virtual bool gestureRecognizerShouldBegin(GestureRecognizer&) { return true; }
};

enum class GestureState { Possible, Began, Changed, Ended, Cancelled, Failed };

class GestureRecognizer {
public:
    using Action = std::function<void(GestureRecognizer&)>;
    virtual ~GestureRecognizer();

    // Targets run on every change to Began, Changed, Ended and Cancelled.
    void addTarget(Action action);
    GestureState state() const { return state_; }
    bool isEnabled() const { return enabled_; }
    void setEnabled(bool e);
    GestureRecognizerDelegate* delegate() const { return delegate_; }
    void setDelegate(GestureRecognizerDelegate* d) { delegate_ = d; }
    View* view() const { return view_; }
    // The current touch's location in a view's coordinates (null: the window's).
    Point locationInView(const View* v) const;

    // Whether another recognizer that begins makes this one fail while possible.
    virtual bool canBePreventedBy(const GestureRecognizer& other) const = 0;
    // Whether this one, beginning, makes another still-possible one fail even
    // though that one would not yield by itself (a dragged control keeps its
    // touch from a scroll).
    virtual bool canPrevent(const GestureRecognizer&) const { return false; }

protected:
    GestureRecognizer() = default;
    virtual void touchBegan(const Touch& touch) = 0;
    virtual void touchMoved(const Touch& touch) = 0;
    virtual void touchEnded(const Touch& touch) = 0;
    virtual void touchCancelled(const Touch& touch);
    // Back to Possible for the next touch.
    virtual void reset();
    // The recognizer just failed (by itself or because another one began).
    virtual void didFail() {}

    // Moves to a state, running the targets where due and telling the other
    // recognizers following the same touch when this one begins.
    void setState(GestureState s);
    // Asks the delegate; fails the recognizer when it refuses.
    bool mayBegin();
    // The latest and the first touch of the sequence (their view is not kept).
    const Touch& currentTouch() const { return touch_; }
    const Touch& firstTouch() const { return first_; }
    static double distance(Point a, Point b);

private:
    friend class View;
    friend class Window;
    friend class TouchSession;
    void deliver(const Touch& touch);

    GestureState state_ = GestureState::Possible;
    bool enabled_ = true;
    GestureRecognizerDelegate* delegate_ = nullptr;
    View* view_ = nullptr;
    std::vector<Action> targets_;
    Touch first_, touch_;
    std::weak_ptr<TouchSession> session_;
};

// Begins after the finger moved more than 10 points from where it went down
// (then asks gestureRecognizerShouldBegin); Changed on every later move.
class PanGestureRecognizer : public GestureRecognizer {
public:
    static constexpr double hysteresis = 10.0;
    static constexpr double velocityWindow = 0.1;  // seconds of samples for the velocity

    // Movement since touch down (or since the last setTranslation), in a
    // view's coordinates (null: the window's).
    Point translationInView(const View* v) const;
    void setTranslation(Point translation, const View* v);
    // Points per second over the touch samples of the last 0.1 s.
    Point velocityInView(const View* v) const;
    bool canBePreventedBy(const GestureRecognizer&) const override { return false; }

protected:
    void touchBegan(const Touch& touch) override;
    void touchMoved(const Touch& touch) override;
    void touchEnded(const Touch& touch) override;
    void reset() override;

private:
    struct Sample { Point location; double timestamp; };
    void addSample(const Touch& touch);
    Point origin_;  // window point the translation is measured from
    std::vector<Sample> samples_;
};

// Recognizes when the finger lifts within 10 points of where it went down,
// at most 0.5 s after it went down. Fails on more movement, on a longer
// press, and when a pan or a long press begins first.
class TapGestureRecognizer : public GestureRecognizer {
public:
    static constexpr double allowableMovement = 10.0;
    static constexpr double maximumPressDuration = 0.5;
    bool canBePreventedBy(const GestureRecognizer&) const override { return true; }

protected:
    void touchBegan(const Touch& touch) override;
    void touchMoved(const Touch& touch) override;
    void touchEnded(const Touch& touch) override;
};

// Begins while still held, minimumPressDuration after touch down (a one-shot
// timer on the main run loop), unless the finger moved more than
// allowableMovement before; then Changed on moves and Ended on lift.
class LongPressGestureRecognizer : public GestureRecognizer {
public:
    ~LongPressGestureRecognizer() override;
    double minimumPressDuration() const { return minimumPressDuration_; }
    void setMinimumPressDuration(double d) { minimumPressDuration_ = d; }
    double allowableMovement() const { return allowableMovement_; }
    void setAllowableMovement(double m) { allowableMovement_ = m; }
    bool canBePreventedBy(const GestureRecognizer& other) const override;

protected:
    void touchBegan(const Touch& touch) override;
    void touchMoved(const Touch& touch) override;
    void touchEnded(const Touch& touch) override;
    void touchCancelled(const Touch& touch) override;
    void reset() override;

private:
    void pressLasted();
    void stopTimer();
    double minimumPressDuration_ = 0.5;
    double allowableMovement_ = 10.0;
    std::shared_ptr<foundation::Timer> timer_;
};

}  // namespace ui
