// What every simulator's desktop window does the same way: the window and its
// frames (drawn only when they would differ), the help over the screen, the
// mouse as one finger (a click first puts the help away, then answers an alert
// box the application draws no view for), the wheel, the trackpad and the
// arrow keys as slow one-step drags, and how long the run loop may sleep.
#pragma once

#include "device/window/HelpOverlay.h"
#include "device/window/ScreenFrames.h"
#include "device/window/SimulatorWindow.h"
#include "device/window/StepScroller.h"
#include "platform/foundation/RunLoop.h"

#include <functional>
#include <limits>
#include <memory>
#include <optional>
#include <string>
#include <vector>

union SDL_Event;

namespace device {

class ScreenWindow {
public:
    using Touch = std::function<void(ui::TouchPhase, ui::Point)>;
    // `scale`: window pixels per point; `touch` hands the finger to the application.
    ScreenWindow(double scale, std::string helpTitle, std::vector<std::string> helpLines, Touch touch);
    ~ScreenWindow();
    ScreenWindow(const ScreenWindow&) = delete;
    ScreenWindow& operator=(const ScreenWindow&) = delete;

    // Opens the window of `points` at the scale; false, with `problem`, when none can be opened.
    bool open(const std::string& title, ui::Size points, std::string& problem);
    SimulatorWindow& window() { return *window_; }

    // Takes the mouse, scroll steps and exposure; true when the event was one
    // of those. A scroll step asks `steps(items)` to start a one-step drag.
    bool handle(const SDL_Event& event, const std::function<void(int items)>& steps);
    // Queues a slow drag of `items` steps from `from`, `forward` for one item.
    void scroll(int items, ui::Point from, ui::Point forward);
    // Whether a finger (the mouse) is down.
    bool fingerDown() const { return fingerDown_; }
    // Lifts the finger and forgets queued steps (a rotation, a page opened anew).
    void cancelTouches();

    // Something the application draws over the whole screen that takes every
    // click while it shows (a launched application's card), under the help.
    struct Cover {
        std::function<bool()> shown;
        std::function<void(ui::Point)> press;
        ScreenFrames::Over draw;
    };
    void setCover(Cover cover) { cover_ = std::move(cover); }
    // Where the finger last came down, in screen points.
    ui::Point lastPress() const { return lastPress_; }

    bool helpShown() const { return helpShown_; }
    void showHelp(bool shown);
    // Shows the help once no alert is showing: an alert up at the first start
    // is read and answered first, and the two texts never mix.
    void showHelpAfterAlerts();

    // Moves a scroll in progress on, lays the application out, then draws
    // `screen` when a frame is due; false when a due frame could not be drawn or shown.
    bool showFrame(const ui::Window& screen, const std::function<void()>& layout);
    std::uint64_t framesDrawn() const { return frames_.framesDrawn(); }
    // How long the run loop may wait: none while window events are queued,
    // else until the next frame is due (every frame while scrolling), at most `limit`.
    double waitSeconds(double limit = std::numeric_limits<double>::infinity());

private:
    void press(ui::Point p);
    ui::Point toPoints(int x, int y) const { return {x / scale_, y / scale_}; }
    static foundation::RunLoop& loop() { return foundation::RunLoop::main(); }

    double scale_;
    std::string helpTitle_;
    std::vector<std::string> helpLines_;
    Touch touch_;
    ScreenFrames frames_;
    StepScroller scroller_;
    std::unique_ptr<SimulatorWindow> window_;
    std::optional<foundation::RunLoop::SourceId> eventSource_;
    std::optional<HelpOverlay> help_;
    std::optional<Cover> cover_;
    ui::Point lastPress_;
    bool helpShown_ = false;
    bool helpAfterAlerts_ = false;
    bool fingerDown_ = false;
};

}  // namespace device
