/*
 * Turns window events into touches and application frames into window contents. open() must
 * succeed first, since exposure handling and presenting use window_. After that a run loop passes
 * events to handle(), calls showFrame(), and sleeps for no longer than waitSeconds() allows. A
 * click goes to the first taker among the help, the cover, a drawn alert box and the application;
 * only the last sets fingerDown_, on which later moves and releases depend.
 */
#include "device/window/ScreenWindow.h"

#include "platform/ui/AlertView.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <poll.h>

namespace device {
namespace {

// Without a descriptor for window events the loop looks for them this often.
constexpr double kEventPollSeconds = 0.05;

}  // namespace

// touch_ takes a copy before scroller_ takes the original by move; this relies on touch_ being
// declared ahead of scroller_.
ScreenWindow::ScreenWindow(double scale, std::string helpTitle, std::vector<std::string> helpLines, Touch touch)
    : scale_(scale), helpTitle_(std::move(helpTitle)), helpLines_(std::move(helpLines)), touch_(touch), frames_(scale),
      scroller_(std::move(touch)) {}

ScreenWindow::~ScreenWindow() {
    // The destructor's body runs before window_ is destroyed, so the loop stops watching the
    // descriptor while its window still exists.
    if (eventSource_) loop().removeFdSource(*eventSource_);
}

bool ScreenWindow::open(const std::string& title, ui::Size points, std::string& problem) {
    window_ = SimulatorWindow::open(title, int(std::lround(points.width * scale_)), int(std::lround(points.height * scale_)),
                                    problem);
    if (!window_) return false;
    // An interval of 0 is ignored there, which leaves the default of 1/60 s.
    frames_.setFrameInterval(window_->refreshInterval());
    // Window events wake the run loop like its timers and the bus do; SDL reads them.
    if (int fd = window_->eventDescriptor(); fd >= 0) eventSource_ = loop().addFdSource(fd, POLLIN, [](short) {});
    return true;
}

bool ScreenWindow::handle(const SDL_Event& event, const std::function<void(int items)>& steps) {
    if (int items = scroller_.stepsFor(event)) {
        // A step during a mouse drag is swallowed, not queued, because both would move the same
        // single finger.
        if (!fingerDown_) steps(items);
        return true;
    }
    switch (event.type) {
        case SDL_WINDOWEVENT:
            if (event.window.event == SDL_WINDOWEVENT_EXPOSED || event.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) {
                // This only makes a frame due. On an unchanged screen its damage could be empty
                // and nothing would be copied, so the window is told to repaint whole as well.
                frames_.invalidate();
                window_->repaintWhole();
            }
            return true;
        case SDL_MOUSEBUTTONDOWN:
            if (event.button.button == SDL_BUTTON_LEFT) press(toPoints(event.button.x, event.button.y));
            return true;
        case SDL_MOUSEMOTION:
            // A press taken by the help, the cover or an alert leaves fingerDown_ false, so the
            // application gets no moves or release without a beginning.
            if (fingerDown_) touch_(ui::TouchPhase::Moved, toPoints(event.motion.x, event.motion.y));
            return true;
        case SDL_MOUSEBUTTONUP:
            if (event.button.button == SDL_BUTTON_LEFT && fingerDown_) {
                touch_(ui::TouchPhase::Ended, toPoints(event.button.x, event.button.y));
                fingerDown_ = false;
            }
            return true;
    }
    return false;
}

void ScreenWindow::scroll(int items, ui::Point from, ui::Point forward) { scroller_.scroll(items, from, forward); }

void ScreenWindow::cancelTouches() {
    scroller_.cancel();
    if (fingerDown_) {
        touch_(ui::TouchPhase::Cancelled, {});
        fingerDown_ = false;
    }
}

void ScreenWindow::showHelp(bool shown) {
    // Cleared even when nothing changes, so an explicit call overrides a help request still
    // waiting for alerts.
    helpAfterAlerts_ = false;
    if (helpShown_ == shown) return;
    helpShown_ = shown;
    frames_.invalidate();
}

void ScreenWindow::showHelpAfterAlerts() { helpAfterAlerts_ = true; }

void ScreenWindow::press(ui::Point p) {
    // Ends a drag in progress before the mouse becomes the finger.
    scroller_.cancel();
    if (helpShown_) {
        showHelp(false);
        return;
    }
    if (cover_ && cover_->shown()) {
        cover_->press(p);
        return;
    }
    lastPress_ = p;
    // The box tested is the one in the last drawn frame. A click beside its buttons is dropped and
    // does not reach the application.
    if (const auto& overlay = frames_.alertOverlay()) {
        if (auto button = overlay->buttonAt(p)) overlay->alert()->dismissWithButtonIndex(*button);
        return;
    }
    touch_(ui::TouchPhase::Began, p);
    fingerDown_ = true;
}

bool ScreenWindow::showFrame(const ui::Window& screen, const std::function<void()>& layout) {
    // The scroll moves before layout, so this frame already shows its effect.
    if (scroller_.isScrolling()) scroller_.frame();
    layout();
    if (helpAfterAlerts_ && ui::AlertView::visibleAlerts().empty()) showHelp(true);
    // Nothing is passed to draw over the frame while nothing shows over it,
    // so the frame is shown by its damage alone.
    ScreenFrames::Over drawOver;
    if ((cover_ && cover_->shown()) || helpShown_) {
        drawOver = [&](const ui::Image::Ptr& frame, double now, render::Compositor& overlay) {
            // Also reached when only the help is up, so a cover's draw must cope with not being
            // shown.
            if (cover_) cover_->draw(frame, now, overlay);
            if (!helpShown_) return;
            ui::Size size = screen.bounds().size;
            // Built on first use and again when the screen's size changes, as after a rotation;
            // otherwise kept between frames.
            if (!help_ || help_->screen() != size) help_.emplace(helpTitle_, helpLines_, size);
            help_->drawOver(frame, now, overlay);
        };
    }
    const auto present = [this](const ui::Image& frame, const std::vector<render::PixelBox>& damage) {
        return window_->present(frame, damage);
    };
    return frames_.update(screen, loop().now(), present, drawOver);
}

// Drawing may have queued window events unseen by the descriptor.
double ScreenWindow::waitSeconds(double limit) {
    SDL_PumpEvents();
    // Peeks without removing anything, so the events remain for the caller to read.
    if (SDL_PeepEvents(nullptr, 0, SDL_PEEKEVENT, SDL_FIRSTEVENT, SDL_LASTEVENT) > 0) return 0;
    double wait = std::min(limit, frames_.secondsUntilDue(loop().now()));
    // A scroll needs its next step even if the last one changed nothing on the screen.
    if (scroller_.isScrolling()) wait = std::min(wait, frames_.frameInterval());
    // With no frame due and no limit the wait is infinite: it becomes an hour when a descriptor
    // can wake the loop, and 0.05 s when events must be polled.
    return eventSource_ ? std::min(wait, 3600.0) : std::min(wait, kEventPollSeconds);
}

}  // namespace device
