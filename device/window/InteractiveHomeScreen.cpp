#include "device/window/InteractiveHomeScreen.h"

#include "device/DeviceSession.h"
#include "device/window/AlertOverlay.h"
#include "device/window/DockFacts.h"
#include "device/window/HelpOverlay.h"
#include "device/window/SimulatorWindow.h"
#include "device/window/StepScroller.h"
#include "platform/foundation/Clock.h"
#include "platform/foundation/DeviceFiles.h"
#include "platform/foundation/RunLoop.h"
#include "platform/render/Compositor.h"

#include <SDL.h>

#include <cmath>
#include <iostream>
#include <optional>

namespace device {
namespace {

constexpr double kFrameSeconds = 1.0 / 60;
// The title follows the dock twice a second.
constexpr int kFramesPerDockLook = 30;

const std::vector<std::string> kHelp = {
    "Mouse: drag the dock to scroll it, click an icon to launch it, press and hold for the next hold action.",
    "Wheel, trackpad, arrow keys: scroll the dock by one item.",
    "r: rotate between portrait and landscape",
    "s: respring (a new home screen)",
    "q or Escape: quit",
    "h or ?: show or hide this help",
};

enum class Next { Continue, Quit, Respring };

class InteractiveHomeScreen {
public:
    explicit InteractiveHomeScreen(const SimulatorOptions& options, const WindowOptions& window)
        : session_(options.dockLibraryPath), scale_(window.scale), screen_(window.scale), overlay_(window.scale),
          scroller_([this](ui::TouchPhase phase, ui::Point p) { home().touch(phase, p); }) {}

    int run() {
        if (int failed = start(); failed != kScenarioOk) return failed;
        return frameLoop();
    }

private:
    // The window first, so that a missing display leaves the device untouched;
    // the first frame gives it the screen's size.
    int start() {
        ui::Size provisional = springboard::SpringBoard::kPhoneScreen;
        std::string problem;
        window_ = SimulatorWindow::open(homeScreenTitle(std::nullopt), int(std::lround(provisional.width * scale_)),
                                        int(std::lround(provisional.height * scale_)), problem);
        if (!window_) {
            std::cerr << "springboard-sim: " << problem << std::endl;
            return kWindowUnavailable;
        }
        Outcome booted = session_.execute(command::Boot{}, std::cout);
        if (!booted.ok()) {
            std::cerr << "springboard-sim: the home screen did not boot: " << booted.message << std::endl;
            return kScenarioFailed;
        }
        helpShown_ = HelpOverlay::firstStart("springboard-sim");
        return kScenarioOk;
    }

    // Input, a frame, then the run loop until the next frame is due.
    int frameLoop() {
        for (bool announced = false;; announced = true) {
            double nextFrame = loop().now() + kFrameSeconds;
            Next next = session_.takeRespringRequest() ? Next::Respring : handleEvents();
            if (next == Next::Quit) return kScenarioOk;
            if (next == Next::Respring) return kRespringRequested;
            scroller_.frame();
            if (frames_++ % kFramesPerDockLook == 0) lookAtDock();
            if (!showFrame()) {
                std::cerr << "springboard-sim: cannot draw the screen into the window" << std::endl;
                return kScenarioFailed;
            }
            if (!announced) announce(board().window()->bounds().size);
            while (loop().now() < nextFrame) loop().runOnce(nextFrame - loop().now());
        }
    }

    static foundation::RunLoop& loop() { return foundation::RunLoop::main(); }
    const HomeScreen& home() const { return *session_.homeScreen(); }
    springboard::SpringBoard& board() const { return home().springBoard(); }

    void announce(ui::Size size) const {
        std::cout << "springboard-sim: the home screen is showing in a window (" << size.width << " x " << size.height
                  << " points at " << scale_ << "x)\n"
                  << "  mouse: drag the dock to scroll it, click an icon to launch it, press and hold for the hold action\n"
                  << "  wheel, trackpad and arrow keys scroll the dock by one item\n"
                  << "  keys:  r rotates, s resprings, h or ? shows the help, q or Escape quits" << std::endl;
    }

    // The title names the carousel type and the hold action in force.
    void lookAtDock() {
        dock_ = DockFacts::of(home());
        window_->setTitle(homeScreenTitle(dock_));
    }

    void scrollDock(int steps) {
        if (fingerDown_ || !dock_ || dock_->itemTravel <= 0) return;
        double travel = dock_->itemTravel;
        scroller_.scroll(steps, home().dockCentreInWindow(), dock_->vertical ? ui::Point{0, -travel} : ui::Point{-travel, 0});
    }

    Next handleEvents() {
        SDL_Event event;
        while (SDL_PollEvent(&event)) {
            if (Next next = handle(event); next != Next::Continue) return next;
        }
        return Next::Continue;
    }

    Next handle(const SDL_Event& event) {
        if (int steps = scroller_.stepsFor(event)) {
            scrollDock(steps);
            return Next::Continue;
        }
        switch (event.type) {
            case SDL_QUIT: return Next::Quit;
            case SDL_KEYDOWN: return handleKey(event.key.keysym.sym);
            case SDL_MOUSEBUTTONDOWN:
                if (event.button.button == SDL_BUTTON_LEFT) press(toPoints(event.button.x, event.button.y));
                break;
            case SDL_MOUSEMOTION:
                if (fingerDown_) home().touch(ui::TouchPhase::Moved, toPoints(event.motion.x, event.motion.y));
                break;
            case SDL_MOUSEBUTTONUP:
                if (event.button.button == SDL_BUTTON_LEFT && fingerDown_) {
                    home().touch(ui::TouchPhase::Ended, toPoints(event.button.x, event.button.y));
                    fingerDown_ = false;
                }
                break;
        }
        return Next::Continue;
    }

    Next handleKey(SDL_Keycode key) {
        if (key == SDLK_q || key == SDLK_ESCAPE) return Next::Quit;
        if (key == SDLK_s) return Next::Respring;
        if (key == SDLK_r) rotate();
        if (key == SDLK_h || key == SDLK_QUESTION || key == SDLK_SLASH) helpShown_ = !helpShown_;
        return Next::Continue;
    }

    // Through the same path as the scenario's `rotate`.
    void rotate() {
        scroller_.cancel();
        if (fingerDown_) {
            home().touch(ui::TouchPhase::Cancelled, {});
            fingerDown_ = false;
        }
        std::int64_t o = board().interfaceOrientation();
        bool portrait = o == 1 || o == 2;
        Outcome rotated = session_.execute(command::Rotate{portrait ? 3 : 1}, std::cout);
        if (!rotated.ok()) std::cerr << "springboard-sim: cannot rotate: " << rotated.message << std::endl;
    }

    // An alert the home screen does not draw itself takes the click.
    void press(ui::Point p) {
        scroller_.cancel();
        if (helpShown_) {  // a click puts the help away
            helpShown_ = false;
            return;
        }
        if (alertOverlay_) {
            if (auto button = alertOverlay_->buttonAt(p)) alertOverlay_->alert()->dismissWithButtonIndex(*button);
            return;
        }
        home().touch(ui::TouchPhase::Began, p);
        fingerDown_ = true;
    }

    ui::Point toPoints(int x, int y) const { return {x / scale_, y / scale_}; }

    bool showFrame() {
        home().layoutPass();
        const ui::Window& window = *board().window();
        double now = loop().now();
        auto frame = screen_.render(window, now);
        if (!frame) return false;
        updateAlertOverlay(window);
        if (alertOverlay_) alertOverlay_->drawOver(frame, now, overlay_);
        if (helpShown_) {
            ui::Size size = window.bounds().size;
            if (!help_ || help_->screen() != size) help_.emplace("springboard-sim: the controls", kHelp, size);
            help_->drawOver(frame, now, overlay_);
        }
        return window_->present(*frame);
    }

    void updateAlertOverlay(const ui::Window& window) {
        auto alert = AlertOverlay::alertToDraw(window);
        ui::Size size = window.bounds().size;
        if (!alert) {
            alertOverlay_.reset();
        } else if (!alertOverlay_ || alertOverlay_->alert() != alert || alertOverlay_->screen() != size) {
            alertOverlay_.emplace(alert, size);
        }
    }

    DeviceSession session_;
    double scale_;
    render::Compositor screen_;   // the home screen's window
    render::Compositor overlay_;  // the alert box, kept apart so neither drops the other's drawings
    std::unique_ptr<SimulatorWindow> window_;
    std::optional<AlertOverlay> alertOverlay_;
    bool fingerDown_ = false;
    StepScroller scroller_;
    std::optional<DockFacts> dock_;
    std::int64_t frames_ = 0;
    bool helpShown_ = false;
    std::optional<HelpOverlay> help_;
};

}  // namespace

int serveInteractiveHomeScreen(const SimulatorOptions& options, const WindowOptions& window) {
    foundation::setDeviceRoot(options.deviceRoot);
    foundation::RunLoop::main().setClock(std::make_shared<foundation::RealClock>());
    WindowOptions resolved = window;
    if (resolved.scale <= 0) resolved.scale = SimulatorWindow::scaleThatFits(springboard::SpringBoard::kPhoneScreen);
    InteractiveHomeScreen life(options, resolved);
    return life.run();
}

}  // namespace device
