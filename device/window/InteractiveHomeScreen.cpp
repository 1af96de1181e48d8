#include "device/window/InteractiveHomeScreen.h"

#include "device/DeviceSession.h"
#include "device/window/ScreenFrames.h"
#include "device/window/SimulatorWindow.h"
#include "platform/foundation/Clock.h"
#include "platform/foundation/DeviceFiles.h"
#include "platform/foundation/RunLoop.h"

#include <SDL.h>

#include <atomic>
#include <csignal>
#include <cmath>
#include <iostream>
#include <optional>
#include <poll.h>

namespace device {
namespace {

// Without a descriptor for window events the loop looks for them this often.
constexpr double kEventPollSeconds = 0.05;

enum class Next { Continue, Quit, Respring };

// SIGUSR1 asks the window how many frames it has drawn (to check that an idle
// screen draws none).
std::atomic<bool> frameCountAsked{false};
extern "C" void askFrameCount(int) { frameCountAsked = true; }

class InteractiveHomeScreen {
public:
    explicit InteractiveHomeScreen(const SimulatorOptions& options, const WindowOptions& window)
        : session_(options.dockLibraryPath), scale_(window.scale), frames_(window.scale) {}

    ~InteractiveHomeScreen() {
        if (eventSource_) loop().removeFdSource(*eventSource_);
    }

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
        // Window events wake the run loop like its timers and the bus do; SDL reads them.
        if (int fd = window_->eventDescriptor(); fd >= 0) eventSource_ = loop().addFdSource(fd, POLLIN, [](short) {});
        Outcome booted = session_.execute(command::Boot{}, std::cout);
        if (!booted.ok()) {
            std::cerr << "springboard-sim: the home screen did not boot: " << booted.message << std::endl;
            return kScenarioFailed;
        }
        return kScenarioOk;
    }

    // Input, a frame when one is due, then the run loop (timers, the bus,
    // window events) until the next frame is due or something happens.
    int frameLoop() {
        for (bool announced = false;; announced = true) {
            Next next = session_.takeRespringRequest() ? Next::Respring : handleEvents();
            if (next == Next::Quit) return kScenarioOk;
            if (next == Next::Respring) return kRespringRequested;
            if (!showFrame()) {
                std::cerr << "springboard-sim: cannot draw the screen into the window" << std::endl;
                return kScenarioFailed;
            }
            if (!announced) announce(board().window()->bounds().size);
            if (frameCountAsked.exchange(false))
                std::cout << "springboard-sim: " << frames_.framesDrawn()
                          << (frames_.framesDrawn() == 1 ? " frame" : " frames") << " drawn" << std::endl;
            loop().runOnce(waitSeconds());
        }
    }

    // Drawing may have queued window events unseen by the descriptor.
    double waitSeconds() {
        SDL_PumpEvents();
        if (SDL_PeepEvents(nullptr, 0, SDL_PEEKEVENT, SDL_FIRSTEVENT, SDL_LASTEVENT) > 0) return 0;
        double wait = frames_.secondsUntilDue(loop().now());
        return eventSource_ ? std::min(wait, 3600.0) : std::min(wait, kEventPollSeconds);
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
            case SDL_KEYDOWN:
                if (event.key.keysym.sym == SDLK_r && !event.key.repeat) rotate();
                break;
            case SDL_KEYUP: return keyReleased(event.key.keysym.sym);
            case SDL_WINDOWEVENT:
                if (event.window.event == SDL_WINDOWEVENT_EXPOSED || event.window.event == SDL_WINDOWEVENT_SIZE_CHANGED)
                    frames_.invalidate();
                break;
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

    // Quitting and respringing wait for the key's release: a window gone
    // while its key is down leaves the key held for the next window.
    static Next keyReleased(SDL_Keycode key) {
        if (key == SDLK_q || key == SDLK_ESCAPE) return Next::Quit;
        if (key == SDLK_s) return Next::Respring;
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
        if (const auto& overlay = frames_.alertOverlay()) {
            if (auto button = overlay->buttonAt(p)) overlay->alert()->dismissWithButtonIndex(*button);
            return;
        }
        home().touch(ui::TouchPhase::Began, p);
        fingerDown_ = true;
    }

    ui::Point toPoints(int x, int y) const { return {x / scale_, y / scale_}; }

    bool showFrame() {
        home().layoutPass();
        return frames_.update(*board().window(), loop().now(),
                              [this](const ui::Image& frame) { return window_->present(frame); });
    }

    DeviceSession session_;
    double scale_;
    ScreenFrames frames_;
    std::unique_ptr<SimulatorWindow> window_;
    std::optional<foundation::RunLoop::SourceId> eventSource_;
    bool fingerDown_ = false;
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
