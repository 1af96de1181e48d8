#include "device/window/ScreenFrames.h"

#include "platform/ui/DisplayChanges.h"

#include <algorithm>
#include <limits>

namespace device {

ScreenFrames::ScreenFrames(double scale) : screen_(scale), overlay_(scale) {}

// An animation still running when the last frame was drawn moves on.
bool ScreenFrames::wanted() const {
    return invalid_ || ui::displayGeneration() != drawnGeneration_ || drawnAt_ < ui::animationsRunUntil();
}

double ScreenFrames::secondsUntilDue(double now) const {
    if (!wanted()) return std::numeric_limits<double>::infinity();
    if (framesDrawn_ == 0) return 0;
    return std::max(0.0, drawnAt_ + kFrameInterval - now);
}

bool ScreenFrames::update(const ui::Window& window, double now, const Present& present, const Over& over) {
    if (secondsUntilDue(now) > 0) return true;
    auto frame = screen_.render(window, now);
    if (!frame) return false;
    if (drawsAlerts_) updateAlertOverlay(window);
    if (alertOverlay_) alertOverlay_->drawOver(frame, now, overlay_);
    if (over) over(frame, now, overlay_);
    // What drawing itself changed (the alert box's own views) is in this frame.
    drawnGeneration_ = ui::displayGeneration();
    drawnAt_ = now;
    invalid_ = false;
    ++framesDrawn_;
    return present(*frame);
}

void ScreenFrames::updateAlertOverlay(const ui::Window& window) {
    auto alert = AlertOverlay::alertToDraw(window);
    ui::Size size = window.bounds().size;
    if (!alert) {
        alertOverlay_.reset();
    } else if (!alertOverlay_ || alertOverlay_->alert() != alert || alertOverlay_->screen() != size) {
        alertOverlay_.emplace(alert, size);
    }
}

}  // namespace device
