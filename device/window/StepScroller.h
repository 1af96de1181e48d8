// Scrolling by whole items from the mouse wheel, the trackpad and the arrow
// keys, as a finger would on the touch screen: each step is a slow drag of
// one item's distance, held still before the release so that the view
// settles on the next item rather than flying on. Steps asked for during a
// drag follow it in turn.
#pragma once

#include "platform/ui/Geometry.h"
#include "platform/ui/Gesture.h"

#include <functional>

union SDL_Event;

namespace device {

class StepScroller {
public:
    using Touch = std::function<void(ui::TouchPhase, ui::Point)>;
    explicit StepScroller(Touch touch) : touch_(std::move(touch)) {}

    // Items to scroll for a wheel or arrow-key event: positive forward (down
    // or right), negative back, 0 for other events. Trackpad deltas add up
    // until they make an item.
    int stepsFor(const SDL_Event& event);
    // Queues `steps` items; the finger goes down at `from` and travels
    // `forward` for one item forward (the opposite way for back).
    void scroll(int steps, ui::Point from, ui::Point forward);
    bool isScrolling() const { return frame_ > 0 || pending_ != 0; }
    // Moves the gesture on by one display frame.
    void frame();
    // Lifts the finger where it is and forgets the steps queued.
    void cancel();

private:
    Touch touch_;
    int pending_ = 0;  // steps queued, signed
    int frame_ = 0;    // of the drag in progress; 0 when none
    int direction_ = 0;
    ui::Point from_, forward_, at_;
    double wheel_ = 0;  // trackpad travel not yet an item
};

}  // namespace device
