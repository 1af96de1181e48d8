#include "device/window/InteractiveHomeScreen.h"

#include "device/DeviceSession.h"
#include "device/window/AlertOverlay.h"
#include "device/window/SimulatorWindow.h"
#include "platform/foundation/Clock.h"
#include "platform/foundation/DeviceFiles.h"
#include "platform/foundation/RunLoop.h"
#include "platform/render/Compositor.h"

#include <SDL.h>

#include <atomic>
#include <csignal>
#include <cmath>
#include <iostream>
#include <optional>

namespace device {
namespace {

constexpr double kFrameSeconds = 1.0 / 60;

enum class Next { Continue, Quit, Respring };

// SIGUSR1 asks the window how many frames it has drawn (to check that an idle
// screen draws none).
std::atomic<bool> frameCountAsked{false};
extern "C" void askFrameCount(int) { frameCountAsked = true; }

class InteractiveHomeScreen {
public:
    explicit InteractiveHomeScreen(const SimulatorOptions& options, const WindowOptions& window)
        : session_(options.dockLibraryPath), scale_(window.scale), screen_(window.scale), overlay_(window.scale) {}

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
        window_ = SimulatorWindow::open("springboard-sim", int(std::lround(provisional.width * scale_)),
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
        return kScenarioOk;
    }

    // Input, a frame, then the run loop until the next frame is due.
    int frameLoop() {
        for (bool announced = false;; announced = true) {
            double nextFrame = loop().now() + kFrameSeconds;
            Next next = handleEvents();
            if (next == Next::Quit) return kScenarioOk;
            if (next == Next::Respring) return kRespringRequested;
            if (!showFrame()) {
                std::cerr << "springboard-sim: cannot draw the screen into the window" << std::endl;
                return kScenarioFailed;
            }
            if (!announced) announce(board().window()->bounds().size);
            if (frameCountAsked.exchange(false))
                std::cout << "springboard-sim: " << framesDrawn_ << " frames drawn" << std::endl;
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
                  << "  keys:  r rotates, s resprings, q or Escape quits" << std::endl;
    }

    Next handleEvents() {
        SDL_Event event;
        while (SDL_PollEvent(&event)) {
            if (Next next = handle(event); next != Next::Continue) return next;
        }
        return Next::Continue;
    }

    Next handle(const SDL_Event& event) {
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
        return Next::Continue;
    }

    // Through the same path as the scenario's `rotate`.
    void rotate() {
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
        ++framesDrawn_;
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
    std::uint64_t framesDrawn_ = 0;
};

}  // namespace

int serveInteractiveHomeScreen(const SimulatorOptions& options, const WindowOptions& window) {
    foundation::setDeviceRoot(options.deviceRoot);
    foundation::RunLoop::main().setClock(std::make_shared<foundation::RealClock>());
    std::signal(SIGUSR1, askFrameCount);
    InteractiveHomeScreen life(options, window);
    return life.run();
}

}  // namespace device
