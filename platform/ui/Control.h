// Controls: views that turn touches into events for their targets. A
// control follows the finger that went down on it (through its own touch
// tracker, so the window's synthetic touches drive it), is highlighted while
// the finger is inside, and sends TouchUpInside when the finger lifts inside.
// A pan or tap of an ancestor that begins first (a table scrolling) takes the
// touch away. A disabled control gets no touches: they fall to its ancestors.
#pragma once

#include "platform/ui/View.h"

#include <functional>
#include <memory>
#include <vector>

namespace ui {

class ControlTracker;

namespace ControlEvent {
constexpr unsigned TouchDown = 1u << 0;
constexpr unsigned TouchUpInside = 1u << 6;
constexpr unsigned TouchUpOutside = 1u << 7;
// The touch was taken away (a scroll began) or cancelled before it lifted.
constexpr unsigned TouchCancel = 1u << 8;
constexpr unsigned ValueChanged = 1u << 12;
}  // namespace ControlEvent

enum class ControlState { normal, highlighted, disabled, selected };

class Control : public View {
public:
    using Ptr = std::shared_ptr<Control>;
    using Action = std::function<void(Control& sender)>;

    explicit Control(Rect frame = {});
    ~Control() override;
    const char* className() const override { return "UIControl"; }

    // Runs `action` for each of `events` (ControlEvent flags), in the order added.
    void addTarget(unsigned events, Action action);
    void removeAllTargets() { targets_.clear(); }
    // Runs the actions registered for any of the events.
    void sendActionsForControlEvents(unsigned events);

    bool isEnabled() const { return enabled_; }
    void setEnabled(bool e);
    bool isSelected() const { return selected_; }
    void setSelected(bool s);
    // While a finger that went down on the control is inside it.
    bool isHighlighted() const;
    // The state that picks per-state looks: disabled, then highlighted, then selected.
    ControlState state() const;

    // How far outside the bounds a finger still counts as inside.
    static constexpr double touchSlop = 70.0;

protected:
    // A look that depends on the state changed; subclasses restyle here.
    virtual void stateDidChange() {}
    // A touch ended inside: the default sends TouchUpInside.
    virtual void touchUpInside() { sendActionsForControlEvents(ControlEvent::TouchUpInside); }
    // Tracking of a control that follows the finger itself (a slider's
    // thumb), locations in the control's coordinates. beginTracking answers
    // whether to follow this touch; once it moves, a followed touch is kept
    // from the pans and taps of ancestors (a table does not scroll under a
    // dragged thumb). endTracking: the finger lifted, inside or not;
    // cancelTracking: the touch was taken away or cancelled.
    virtual bool beginTracking(Point) { return false; }
    virtual void continueTracking(Point) {}
    virtual void endTracking(Point) {}
    virtual void cancelTracking() {}

private:
    friend class ControlTracker;
    void setHighlighted(bool h);

    struct Target {
        unsigned events;
        Action action;
    };
    std::vector<Target> targets_;
    std::shared_ptr<ControlTracker> tracker_;
    bool enabled_ = true;
    bool selected_ = false;
    bool highlighted_ = false;
};

}  // namespace ui
