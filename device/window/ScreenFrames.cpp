#include "device/window/ScreenFrames.h"

#include "platform/ui/DisplayChanges.h"

#include <algorithm>
#include <limits>

namespace device {

std::vector<render::PixelBox> ShownFrame::boxesToCopy(const ui::Image& frame,
                                                     const std::vector<render::PixelBox>& damage) {
    const int width = frame.pixelWidth(), height = frame.pixelHeight();
    if (width == width_ && height == height_) return damage;
    width_ = width;
    height_ = height;
    return {{0, 0, width, height}};
}

ScreenFrames::ScreenFrames(double scale) : screen_(scale), overlay_(scale) {}

// An animation still running when the last frame was drawn moves on.
bool ScreenFrames::wanted() const {
    return invalid_ || ui::displayGeneration() != drawnGeneration_ || drawnAt_ < ui::animationsRunUntil();
}

void ScreenFrames::setFrameInterval(double seconds) {
    if (seconds > 0) interval_ = seconds;
}

double ScreenFrames::secondsUntilDue(double now) const {
    if (!wanted()) return std::numeric_limits<double>::infinity();
    if (framesDrawn_ == 0) return 0;
    return std::max(0.0, nextDue_ - now);
}

bool ScreenFrames::update(const ui::Window& window, double now, const Present& present, const Over& over) {
    if (secondsUntilDue(now) > 0) return true;
    auto frame = screen_.render(window, now);
    if (!frame) return false;
    std::vector<render::PixelBox> damage = screen_.damage();
    if (drawsAlerts_) updateAlertOverlay(window);
    if (alertOverlay_) alertOverlay_->drawOver(frame, now, overlay_);
    if (over) over(frame, now, overlay_);
    // What is drawn over the frame may move anywhere, and the compositor
    // does not know of it: this frame and the next are shown whole.
    if (alertOverlay_ || over) {
        screen_.forgetFrame();
        damage.assign(1, {0, 0, frame->pixelWidth(), frame->pixelHeight()});
    }
    // What drawing itself changed (the alert box's own views) is in this frame.
    drawnGeneration_ = ui::displayGeneration();
    // Late by less than an interval: the next frame keeps to the grid. Later
    // (the screen was still): the grid starts again from this frame.
    nextDue_ = framesDrawn_ > 0 && now - nextDue_ < interval_ ? nextDue_ + interval_ : now + interval_;
    drawnAt_ = now;
    invalid_ = false;
    ++framesDrawn_;
    return present(*frame, damage);
}

void ScreenFrames::updateAlertOverlay(const ui::Window& window) {
    auto alert = AlertOverlay::alertToDraw(window);
    ui::Size size = window.bounds().size;
    if (!alert) {
        // Dropping the box also stops it from taking clicks.
        alertOverlay_.reset();
    } else if (!alertOverlay_ || alertOverlay_->alert() != alert || alertOverlay_->screen() != size) {
        alertOverlay_.emplace(alert, size);
    }
}

}  // namespace device
