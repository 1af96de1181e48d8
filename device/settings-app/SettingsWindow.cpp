#include "device/settings-app/SettingsWindow.h"

#include "device/settings-app/SettingsSession.h"
#include "device/window/HelpOverlay.h"
#include "device/window/ScreenFrames.h"
#include "device/window/SimulatorWindow.h"
#include "device/window/StepScroller.h"
#include "device/window/WindowedSimulator.h"
#include "platform/foundation/Clock.h"
#include "platform/foundation/DeviceFiles.h"
#include "platform/foundation/RunLoop.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <iostream>
#include <optional>
#include <poll.h>

namespace device::settingsapp {
namespace {

enum class Next { Continue, Quit };

constexpr ui::Size kScreen{375, 667};
// One step of the wheel or an arrow key: the finger's travel, a row of the table.
constexpr double kRowTravel = 44;

const std::vector<std::string> kHelp = {
    "Mouse: drag the table to scroll it, click a row, a switch or a button to use it, click an alert's button to answer it.",
    "Wheel, trackpad, arrow keys: scroll the table by one row.",
    "o: open the root page anew (a respring brings it back too)",
    "q or Escape: quit",
    "h or ?: show or hide this help",
};

// Without a descriptor for window events the loop looks for them this often.
constexpr double kEventPollSeconds = 0.05;

class InteractiveSettings {
public:
    InteractiveSettings(const SettingsOptions& options, double scale)
        : session_(options.builtBundle), scale_(scale), frames_(scale),
          scroller_([this](ui::TouchPhase phase, ui::Point p) { app().touch(phase, p); }) {}

    ~InteractiveSettings() {
        if (eventSource_) loop().removeFdSource(*eventSource_);
    }

    int run() {
        std::string problem;
        window_ = SimulatorWindow::open("settings-sim", int(std::lround(kScreen.width * scale_)),
                                        int(std::lround(kScreen.height * scale_)), problem);
        if (!window_) {
            std::cerr << "settings-sim: " << problem << std::endl;
            return kWindowUnavailable;
        }
        // Window events wake the run loop like its timers and the bus do; SDL reads them.
        if (int fd = window_->eventDescriptor(); fd >= 0) eventSource_ = loop().addFdSource(fd, POLLIN, [](short) {});
        for (const Command& c : {Command(command::Boot{}), Command(command::Open{})}) {
            Outcome outcome = session_.execute(c, std::cout);
            if (!outcome.ok()) {
                std::cerr << "settings-sim: the Settings application did not start: " << outcome.message << std::endl;
                return kScenarioFailed;
            }
        }
        helpShown_ = HelpOverlay::firstStart("settings-sim");
        std::cout << "settings-sim: the Settings application is up; mouse: one finger; wheel, trackpad and arrow keys "
                     "scroll the table; keys: o opens the root page, h or ? shows the help, q or Escape quits"
                  << std::endl;
        return frameLoop();
    }

private:
    const SettingsApplication& app() const { return *session_.application(); }
    static foundation::RunLoop& loop() { return foundation::RunLoop::main(); }

    // Input, a frame when one is due, then the run loop (timers, the bus,
    // window events) until the next frame is due or something happens.
    int frameLoop() {
        for (;;) {
            SDL_Event event;
            while (SDL_PollEvent(&event)) {
                if (handle(event) == Next::Quit) return kScenarioOk;
            }
            if (scroller_.isScrolling()) scroller_.frame();
            app().layoutPass();
            reopenWhenThePagesWentAway();
            if (!showFrame()) {
                std::cerr << "settings-sim: cannot draw the screen into the window" << std::endl;
                return kScenarioFailed;
            }
            loop().runOnce(waitSeconds());
        }
    }

    // Drawing may have queued window events unseen by the descriptor.
    double waitSeconds() {
        SDL_PumpEvents();
        if (SDL_PeepEvents(nullptr, 0, SDL_PEEKEVENT, SDL_FIRSTEVENT, SDL_LASTEVENT) > 0) return 0;
        double wait = frames_.secondsUntilDue(loop().now());
        if (scroller_.isScrolling()) wait = std::min(wait, ScreenFrames::kFrameInterval);
        return eventSource_ ? std::min(wait, 3600.0) : std::min(wait, kEventPollSeconds);
    }

    // After a respring the application starts over, as it does on the device.
    bool reopenWhenThePagesWentAway() {
        bool open = app().navigation() != nullptr;
        bool wentAway = pagesOpen_ && !open;
        pagesOpen_ = open;
        if (!wentAway) return false;
        std::cout << "settings-sim: the pages went away; opening the root page again" << std::endl;
        scroller_.cancel();
        Outcome opened = session_.execute(command::Open{}, std::cout);
        if (!opened.ok()) std::cerr << "settings-sim: " << opened.message << std::endl;
        pagesOpen_ = app().navigation() != nullptr;
        return true;
    }

    Next handle(const SDL_Event& event) {
        if (int steps = scroller_.stepsFor(event)) {
            if (!fingerDown_) scroller_.scroll(steps, {kScreen.width / 2, kScreen.height / 2}, {0, -kRowTravel});
            return Next::Continue;
        }
        switch (event.type) {
            case SDL_QUIT: return Next::Quit;
            // On release: quitting on the press would leave the release for a window gone.
            case SDL_KEYUP: return handleKey(event.key.keysym.sym);
            case SDL_WINDOWEVENT:
                if (event.window.event == SDL_WINDOWEVENT_EXPOSED || event.window.event == SDL_WINDOWEVENT_SIZE_CHANGED)
                    frames_.invalidate();
                break;
            case SDL_MOUSEBUTTONDOWN:
                if (event.button.button == SDL_BUTTON_LEFT) press(toPoints(event.button.x, event.button.y));
                break;
            case SDL_MOUSEMOTION:
                if (fingerDown_) app().touch(ui::TouchPhase::Moved, toPoints(event.motion.x, event.motion.y));
                break;
            case SDL_MOUSEBUTTONUP:
                if (event.button.button == SDL_BUTTON_LEFT && fingerDown_) {
                    app().touch(ui::TouchPhase::Ended, toPoints(event.button.x, event.button.y));
                    fingerDown_ = false;
                }
                break;
        }
        return Next::Continue;
    }

    Next handleKey(SDL_Keycode key) {
        if (key == SDLK_q || key == SDLK_ESCAPE) return Next::Quit;
        if (key == SDLK_h || key == SDLK_QUESTION || key == SDLK_SLASH) showHelp(!helpShown_);
        if (key == SDLK_o) {
            Outcome opened = session_.execute(command::Open{}, std::cout);
            if (!opened.ok()) std::cerr << "settings-sim: " << opened.message << std::endl;
        }
        return Next::Continue;
    }

    void press(ui::Point p) {
        scroller_.cancel();
        if (helpShown_) {  // a click puts the help away
            showHelp(false);
            return;
        }
        if (const auto& overlay = frames_.alertOverlay()) {
            if (auto button = overlay->buttonAt(p)) overlay->alert()->dismissWithButtonIndex(*button);
            return;
        }
        app().touch(ui::TouchPhase::Began, p);
        fingerDown_ = true;
    }

    ui::Point toPoints(int x, int y) const { return {x / scale_, y / scale_}; }

    void showHelp(bool shown) {
        if (helpShown_ == shown) return;
        helpShown_ = shown;
        frames_.invalidate();
    }

    bool showFrame() {
        const ui::Window& window = app().window();
        const auto drawHelp = [&](const ui::Image::Ptr& frame, double now, render::Compositor& overlay) {
            if (!helpShown_) return;
            if (!help_) help_.emplace("settings-sim: the controls", kHelp, window.bounds().size);
            help_->drawOver(frame, now, overlay);
        };
        return frames_.update(window, loop().now(), [this](const ui::Image& frame) { return window_->present(frame); },
                              drawHelp);
    }

    SettingsSession session_;
    double scale_;
    ScreenFrames frames_;
    std::unique_ptr<SimulatorWindow> window_;
    std::optional<foundation::RunLoop::SourceId> eventSource_;
    bool fingerDown_ = false;
    bool pagesOpen_ = true;
    StepScroller scroller_;
    bool helpShown_ = false;
    std::optional<HelpOverlay> help_;
};

}  // namespace

int runInWindow(const SettingsOptions& options, double scale) {
    foundation::setDeviceRoot(options.deviceRoot);
    foundation::RunLoop::main().setClock(std::make_shared<foundation::RealClock>());
    InteractiveSettings life(options, scale > 0 ? scale : SimulatorWindow::scaleThatFits(kScreen));
    return life.run();
}

}  // namespace device::settingsapp
