#include "device/window/ScreenFrames.h"

#include "platform/ui/DisplayChanges.h"

#include <algorithm>
#include <cstring>
#include <limits>

namespace device {

ShownPixels::Rows ShownPixels::takeChangedRows(const ui::Image& frame) {
    const int width = frame.pixelWidth(), height = frame.pixelHeight();
    const std::size_t rowBytes = std::size_t(width) * 4;
    auto frameRow = [&](int y) { return frame.data() + std::size_t(y) * frame.stride(); };
    auto shownRow = [&](int y) { return pixels_.data() + std::size_t(y) * rowBytes; };
    Rows rows{0, height};
    if (pixels_.empty() || width != width_ || height != height_) {
        pixels_.resize(rowBytes * std::size_t(height));
        width_ = width;
        height_ = height;
    } else {
        auto same = [&](int y) { return std::memcmp(frameRow(y), shownRow(y), rowBytes) == 0; };
        while (rows.y0 < height && same(rows.y0)) ++rows.y0;
        while (rows.y1 > rows.y0 && same(rows.y1 - 1)) --rows.y1;
    }
    for (int y = rows.y0; y < rows.y1; ++y) std::memcpy(shownRow(y), frameRow(y), rowBytes);
    return rows;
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
    if (drawsAlerts_) updateAlertOverlay(window);
    if (alertOverlay_) alertOverlay_->drawOver(frame, now, overlay_);
    if (over) over(frame, now, overlay_);
    // What drawing itself changed (the alert box's own views) is in this frame.
    drawnGeneration_ = ui::displayGeneration();
    // Late by less than an interval: the next frame keeps to the grid. Later
    // (the screen was still): the grid starts again from this frame.
    nextDue_ = framesDrawn_ > 0 && now - nextDue_ < interval_ ? nextDue_ + interval_ : now + interval_;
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
