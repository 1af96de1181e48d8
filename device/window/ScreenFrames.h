// The frames of the home screen's window: one is drawn only when it would
// differ from the last (something on the screen changed, an animation runs,
// or the window asked for one after an exposure or a resize), never more
// often than the frame interval, with the alert box over the screen when an
// alert shows that the home screen draws no view for. Frames fall due on a
// grid of the display's refresh interval, so a late wake-up delays one frame
// and not every one after it.
#pragma once

#include "device/window/AlertOverlay.h"
#include "platform/render/Compositor.h"
#include "platform/ui/Window.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

namespace device {

// What a window shows: whether it still holds the frames presented to it,
// so that a new frame copies only the boxes the compositor drew anew.
class ShownFrame {
public:
    // The boxes of `frame` to copy: its damage, or the whole frame after
    // forget() or a change of size.
    std::vector<render::PixelBox> boxesToCopy(const ui::Image& frame, const std::vector<render::PixelBox>& damage);
    // The screen lost what it showed (an exposure): the next frame is copied whole.
    void forget() { width_ = height_ = 0; }

private:
    int width_ = 0, height_ = 0;
};

class ScreenFrames {
public:
    // When the display does not say its refresh rate.
    static constexpr double kDefaultFrameInterval = 1.0 / 60;
    // `scale`: window pixels per point.
    explicit ScreenFrames(double scale);

    double frameInterval() const { return interval_; }
    // The display's refresh interval, in seconds (ignored unless above 0).
    void setFrameInterval(double seconds);

    // Shows the frame, of which only `damage` differs from the frame shown
    // before; false when it cannot.
    using Present = std::function<bool(const ui::Image& frame, const std::vector<render::PixelBox>& damage)>;
    // Draws more over the frame (the simulator's help), with the overlay
    // compositor; pass none while there is nothing to draw over the frame.
    using Over = std::function<void(const ui::Image::Ptr& frame, double now, render::Compositor& overlay)>;
    // Draws the window's view tree at `now` and presents it when a frame is
    // due; false only when a due frame could not be drawn or presented.
    bool update(const ui::Window& window, double now, const Present& present, const Over& over = {});
    // Off: alerts are not drawn over the screen (the host shows them in a window of their own).
    void setDrawsAlerts(bool draws) { drawsAlerts_ = draws; }
    // The next update draws a frame (the window's pixels were lost or resized).
    void invalidate() { invalid_ = true; }
    // Seconds from `now` until a frame is due: 0 when one is due now,
    // infinity while nothing asks for one.
    double secondsUntilDue(double now) const;

    std::uint64_t framesDrawn() const { return framesDrawn_; }
    // The alert box of the last frame, if one was drawn (it takes the clicks).
    const std::optional<AlertOverlay>& alertOverlay() const { return alertOverlay_; }

private:
    bool wanted() const;
    void updateAlertOverlay(const ui::Window& window);

    render::Compositor screen_;   // the home screen's window
    render::Compositor overlay_;  // the boxes over the screen, kept apart so neither drops the other's drawings
    std::optional<AlertOverlay> alertOverlay_;
    bool invalid_ = true;
    bool drawsAlerts_ = true;
    std::uint64_t drawnGeneration_ = 0;
    double drawnAt_ = 0;
    double interval_ = kDefaultFrameInterval;
    double nextDue_ = 0;  // on the grid, once a frame was drawn
    std::uint64_t framesDrawn_ = 0;
};

}  // namespace device
