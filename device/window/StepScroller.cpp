#include "device/window/StepScroller.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>

namespace device {
namespace {

constexpr int kMoveFrames = 8;   // the finger's travel
constexpr int kHoldFrames = 4;   // still before the release: no speed left to fling with
constexpr double kWheelPerItem = 1.0;

}  // namespace

int StepScroller::stepsFor(const SDL_Event& event) {
    if (event.type == SDL_KEYDOWN) {
        switch (event.key.keysym.sym) {
            case SDLK_RIGHT:
            case SDLK_DOWN: return 1;
            case SDLK_LEFT:
            case SDLK_UP: return -1;
            default: return 0;
        }
    }
    if (event.type != SDL_MOUSEWHEEL) return 0;
    double flip = event.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -1 : 1;
    // Wheel away from the user (y > 0) goes back, as it scrolls a page up;
    // a trackpad's sideways travel (x > 0) goes forward.
    wheel_ += flip * (event.wheel.preciseX - event.wheel.preciseY);
    int steps = int(std::trunc(wheel_ / kWheelPerItem));
    wheel_ -= steps * kWheelPerItem;
    return steps;
}

void StepScroller::scroll(int steps, ui::Point from, ui::Point forward) {
    pending_ += steps;
    from_ = from;
    forward_ = forward;
}

void StepScroller::frame() {
    if (frame_ == 0) {
        if (pending_ == 0) return;
        direction_ = pending_ > 0 ? 1 : -1;
        pending_ -= direction_;
        at_ = from_;
        touch_(ui::TouchPhase::Began, at_);
        frame_ = 1;
        return;
    }
    if (frame_ <= kMoveFrames + kHoldFrames) {
        // Still moves while held, so the release finds the finger at rest.
        double f = std::min(1.0, double(frame_) / kMoveFrames);
        at_ = {from_.x + direction_ * f * forward_.x, from_.y + direction_ * f * forward_.y};
        touch_(ui::TouchPhase::Moved, at_);
    } else {
        touch_(ui::TouchPhase::Ended, at_);
        frame_ = 0;
        return;
    }
    ++frame_;
}

void StepScroller::cancel() {
    if (frame_ > 0) touch_(ui::TouchPhase::Ended, at_);
    frame_ = 0;
    pending_ = 0;
    wheel_ = 0;
}

}  // namespace device
