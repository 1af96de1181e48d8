#include "device/window/InteractiveHomeScreen.h"

#include "device/DeviceSession.h"
#include "device/window/DockFacts.h"
#include "device/window/HelpOverlay.h"
#include "device/window/ScreenFrames.h"
#include "device/window/SimulatorWindow.h"
#include "device/window/StepScroller.h"
#include "platform/foundation/Clock.h"
#include "platform/foundation/DeviceFiles.h"
#include "platform/foundation/RunLoop.h"

#include <SDL.h>

#include <atomic>
#include <cmath>
#include <csignal>
#include <iostream>
#include <optional>
#include <poll.h>

namespace device {
namespace {

// Without a descriptor for window events the loop looks for them this often.
constexpr double kEventPollSeconds = 0.05;
// The title follows the dock at most twice a second, after frames that may have changed it.
constexpr double kDockLookSeconds = 0.5;

const std::vector<std::string> kHelp = {
    "Mouse: drag the dock to scroll it, click an icon to launch it, press and hold for the next hold action.",
    "Wheel, trackpad, arrow keys: scroll the dock by one item.",
    "r: rotate between portrait and landscape",
    "s: respring (a new home screen)",
    "q or Escape: quit",
    "h or ?: show or hide this help",
};

enum class Next { Continue, Quit, Respring };

// SIGUSR1 asks the window how many frames it has drawn (to check that an idle
// screen draws none).
std::atomic<bool> frameCountAsked{false};
extern "C" void askFrameCount(int) { frameCountAsked = true; }

class InteractiveHomeScreen {
public:
    explicit InteractiveHomeScreen(const SimulatorOptions& options, const WindowOptions& window)
        : session_(options.dockLibraryPath), scale_(window.scale), frames_(window.scale),
          scroller_([this](ui::TouchPhase phase, ui::Point p) { home().touch(phase, p); }) {}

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
        window_ = SimulatorWindow::open(homeScreenTitle(std::nullopt), int(std::lround(provisional.width * scale_)),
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
        helpShown_ = HelpOverlay::firstStart("springboard-sim");
        return kScenarioOk;
    }

    // Input, a frame when one is due, then the run loop (timers, the bus,
    // window events) until the next frame is due or something happens.
    int frameLoop() {
        for (bool announced = false;; announced = true) {
            Next next = session_.takeRespringRequest() ? Next::Respring : handleEvents();
            if (next == Next::Quit) return kScenarioOk;
            if (next == Next::Respring) return kRespringRequested;
            if (scroller_.isScrolling()) scroller_.frame();
            if (!showFrame()) {
                std::cerr << "springboard-sim: cannot draw the screen into the window" << std::endl;
                return kScenarioFailed;
            }
            if (dockLookDue()) lookAtDock();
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
        if (scroller_.isScrolling()) wait = std::min(wait, ScreenFrames::kFrameInterval);
        if (framesLookedAt_ != frames_.framesDrawn()) wait = std::min(wait, std::max(0.0, lookedAt_ + kDockLookSeconds - loop().now()));
        return eventSource_ ? std::min(wait, 3600.0) : std::min(wait, kEventPollSeconds);
    }

    // Only drawn frames can show a new carousel type or hold action.
    bool dockLookDue() const {
        return framesLookedAt_ != frames_.framesDrawn() && loop().now() >= lookedAt_ + kDockLookSeconds;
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
        lookedAt_ = loop().now();
        framesLookedAt_ = frames_.framesDrawn();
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
            case SDL_KEYDOWN:
                if (!event.key.repeat) keyPressed(event.key.keysym.sym);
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

    void keyPressed(SDL_Keycode key) {
        if (key == SDLK_r) rotate();
        if (key == SDLK_h || key == SDLK_QUESTION || key == SDLK_SLASH) showHelp(!helpShown_);
    }

    // Quitting and respringing wait for the key's release: a window gone
    // while its key is down leaves the key held for the next window.
    static Next keyReleased(SDL_Keycode key) {
        if (key == SDLK_q || key == SDLK_ESCAPE) return Next::Quit;
        if (key == SDLK_s) return Next::Respring;
        return Next::Continue;
    }

    void showHelp(bool shown) {
        if (helpShown_ == shown) return;
        helpShown_ = shown;
        frames_.invalidate();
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
            showHelp(false);
            return;
        }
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
        const ui::Window& window = *board().window();
        const auto drawHelp = [&](const ui::Image::Ptr& frame, double now, render::Compositor& overlay) {
            if (!helpShown_) return;
            ui::Size size = window.bounds().size;
            if (!help_ || help_->screen() != size) help_.emplace("springboard-sim: the controls", kHelp, size);
            help_->drawOver(frame, now, overlay);
        };
        return frames_.update(window, loop().now(), [this](const ui::Image& frame) { return window_->present(frame); },
                              drawHelp);
    }

    DeviceSession session_;
    double scale_;
    ScreenFrames frames_;
    std::unique_ptr<SimulatorWindow> window_;
    std::optional<foundation::RunLoop::SourceId> eventSource_;
    bool fingerDown_ = false;
    StepScroller scroller_;
    std::optional<DockFacts> dock_;
    double lookedAt_ = -1e9;
    std::uint64_t framesLookedAt_ = 0;
    bool helpShown_ = false;
    std::optional<HelpOverlay> help_;
};

}  // namespace

int serveInteractiveHomeScreen(const SimulatorOptions& options, const WindowOptions& window) {
    foundation::setDeviceRoot(options.deviceRoot);
    foundation::RunLoop::main().setClock(std::make_shared<foundation::RealClock>());
    WindowOptions resolved = window;
    if (resolved.scale <= 0) resolved.scale = SimulatorWindow::scaleThatFits(springboard::SpringBoard::kPhoneScreen);
    std::signal(SIGUSR1, askFrameCount);
    InteractiveHomeScreen life(options, resolved);
    return life.run();
}

}  // namespace device
