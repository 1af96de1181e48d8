// A window on the manual clock for the value controls, with touches sent at
// the clock's time and a log of the events a control sends.
#pragma once

#include "ManualClockFixture.h"

#include "platform/ui/Control.h"
#include "platform/ui/Window.h"

#include <vector>

class ValueControlTest : public ManualClockTest {
protected:
    void touch(ui::TouchPhase phase, ui::Point p) { window->sendTouch(phase, p, now()); }
    void tap(ui::Point p) {
        touch(ui::TouchPhase::Began, p);
        touch(ui::TouchPhase::Ended, p);
    }
    // Down at `from`, `steps` equal moves to `to`, up at `to`.
    void drag(ui::Point from, ui::Point to, int steps) {
        touch(ui::TouchPhase::Began, from);
        for (int i = 1; i <= steps; ++i)
            touch(ui::TouchPhase::Moved, {from.x + (to.x - from.x) * i / steps, from.y + (to.y - from.y) * i / steps});
        touch(ui::TouchPhase::Ended, to);
    }
    // Counts the control's ValueChanged and calls `sample` on each.
    template <class Fn> void watch(ui::Control& control, Fn sample) {
        control.addTarget(ui::ControlEvent::ValueChanged, [this, sample](ui::Control& c) {
            ++changes;
            sample(c);
        });
    }
    ui::Point inWindow(const ui::View& view, ui::Point p) const { return view.convertPointToView(p, nullptr); }

    ui::Window::Ptr window = ui::Window::make({0, 0, 320, 568});
    int changes = 0;
};
