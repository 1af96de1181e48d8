#include "device/window/InteractiveHomeScreen.h"

#include "device/DeviceSession.h"
#include "device/window/DockFacts.h"
#include "device/window/LaunchCard.h"
#include "device/window/ScreenWindow.h"
#include "platform/foundation/Clock.h"
#include "platform/foundation/DeviceFiles.h"
#include "platform/foundation/RunLoop.h"

#include <SDL.h>

#include <atomic>
#include <cmath>
#include <csignal>
#include <iostream>
#include <optional>

namespace device {
namespace {

// The title follows the dock at most twice a second, after frames that may have changed it.
constexpr double kDockLookSeconds = 0.5;
// A launched icon grows out of a square this wide around the click.
constexpr double kLaunchedIconSize = 60;

const std::vector<std::string> kHelp = {
    "Mouse: drag the dock to scroll it, click an icon to launch it, press and hold for the next hold action.",
    "Wheel, trackpad, arrow keys: scroll the dock by one item.",
    "r: rotate between portrait and landscape",
    "s: respring (a new home screen)",
    "Home or Escape: back from a launched application to the home screen",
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
        : session_(options.dockLibraryPath), scale_(window.scale),
          screen_(window.scale, "springboard-sim: the controls", kHelp,
                  [this](ui::TouchPhase phase, ui::Point p) { home().touch(phase, p); }) {}

    int run() {
        if (int failed = start(); failed != kScenarioOk) return failed;
        return frameLoop();
    }

private:
    // The window first, so that a missing display leaves the device untouched;
    // the first frame gives it the screen's size.
    int start() {
        std::string problem;
        if (!screen_.open(homeScreenTitle(std::nullopt), springboard::SpringBoard::kPhoneScreen, problem)) {
            std::cerr << "springboard-sim: " << problem << std::endl;
            return kWindowUnavailable;
        }
        Outcome booted = session_.execute(command::Boot{}, std::cout);
        if (!booted.ok()) {
            std::cerr << "springboard-sim: the home screen did not boot: " << booted.message << std::endl;
            return kScenarioFailed;
        }
        if (HelpOverlay::firstStart("springboard-sim")) screen_.showHelpAfterAlerts();
        launchesSeen_ = board().launched().size();
        screen_.setCover({[this] { return card_.shown(); },
                          [this](ui::Point p) {
                              if (card_.press(p)) sayBackHome();
                          },
                          [this](const ui::Image::Ptr& frame, double now, render::Compositor& overlay) {
                              card_.drawOver(frame, board().window()->bounds().size, now, overlay);
                          }});
        return kScenarioOk;
    }

    // Input, a frame when one is due, then the run loop (timers, the bus,
    // window events) until the next frame is due or something happens.
    int frameLoop() {
        for (bool announced = false;; announced = true) {
            Next next = session_.takeRespringRequest() ? Next::Respring : handleEvents();
            if (next == Next::Quit) return kScenarioOk;
            if (next == Next::Respring) return kRespringRequested;
            showLaunches();
            if (!screen_.showFrame(*board().window(), [this] { home().layoutPass(); })) {
                std::cerr << "springboard-sim: cannot draw the screen into the window" << std::endl;
                return kScenarioFailed;
            }
            if (dockLookDue()) lookAtDock();
            if (!announced) announce(board().window()->bounds().size);
            if (frameCountAsked.exchange(false))
                std::cout << "springboard-sim: " << screen_.framesDrawn()
                          << (screen_.framesDrawn() == 1 ? " frame" : " frames") << " drawn" << std::endl;
            loop().runOnce(waitSeconds());
        }
    }

    // The title is looked at again a little after frames that may have changed it.
    double waitSeconds() {
        if (framesLookedAt_ == screen_.framesDrawn()) return screen_.waitSeconds();
        return screen_.waitSeconds(std::max(0.0, lookedAt_ + kDockLookSeconds - loop().now()));
    }

    // Only drawn frames can show a new carousel type or hold action.
    bool dockLookDue() const {
        return framesLookedAt_ != screen_.framesDrawn() && loop().now() >= lookedAt_ + kDockLookSeconds;
    }

    static foundation::RunLoop& loop() { return foundation::RunLoop::main(); }
    const HomeScreen& home() const { return *session_.homeScreen(); }
    springboard::SpringBoard& board() const { return home().springBoard(); }

    void announce(ui::Size size) const {
        std::cout << "springboard-sim: the home screen is showing in a window (" << size.width << " x " << size.height
                  << " points at " << scale_ << "x)\n"
                  << "  mouse: drag the dock to scroll it, click an icon to launch it, press and hold for the hold action\n"
                  << "  wheel, trackpad and arrow keys scroll the dock by one item\n"
                  << "  keys:  r rotates, s resprings, h or ? shows the help, q or Escape quits\n"
                  << "  over a launched application: its home button, Home or Escape returns" << std::endl;
    }

    // The title names the carousel type and the hold action in force.
    void lookAtDock() {
        lookedAt_ = loop().now();
        framesLookedAt_ = screen_.framesDrawn();
        dock_ = DockFacts::of(home());
        screen_.window().setTitle(homeScreenTitle(dock_));
    }

    void scrollDock(int steps) {
        if (!dock_ || dock_->itemTravel <= 0) return;
        double travel = dock_->itemTravel;
        screen_.scroll(steps, home().dockCentreInWindow(), dock_->vertical ? ui::Point{0, -travel} : ui::Point{-travel, 0});
    }

    Next handleEvents() {
        SDL_Event event;
        while (SDL_PollEvent(&event)) {
            if (Next next = handle(event); next != Next::Continue) return next;
        }
        return Next::Continue;
    }

    Next handle(const SDL_Event& event) {
        if (screen_.handle(event, [this](int steps) { scrollDock(steps); })) return Next::Continue;
        switch (event.type) {
            case SDL_QUIT: return Next::Quit;
            case SDL_KEYDOWN:
                if (!event.key.repeat) keyPressed(event.key.keysym.sym);
                break;
            case SDL_KEYUP: return keyReleased(event.key.keysym.sym);
        }
        return Next::Continue;
    }

    // A launch (from the dock or a home-screen icon) shows as the phone shows
    // it: the icon grows into the application's card.
    void showLaunches() {
        const auto& launched = board().launched();
        if (launched.size() == launchesSeen_) return;
        launchesSeen_ = launched.size();
        const std::string& identifier = launched.back();
        const auto app = board().applicationController()->applicationWithBundleIdentifier(identifier);
        const std::string name = app ? app->displayName() : identifier;
        const ui::Point at = screen_.lastPress();
        const double half = kLaunchedIconSize / 2;
        card_.show(name, app ? app->iconImage() : nullptr, {at.x - half, at.y - half, 2 * half, 2 * half},
                   board().window()->bounds().size);
        std::cout << "springboard-sim: launched " << name << " (" << identifier
                  << "); Home, Escape or the home button returns to the home screen" << std::endl;
    }

    void sayBackHome() const { std::cout << "springboard-sim: back on the home screen" << std::endl; }

    void keyPressed(SDL_Keycode key) {
        if (key == SDLK_r) rotate();
        if (key == SDLK_h || key == SDLK_QUESTION || key == SDLK_SLASH) screen_.showHelp(!screen_.helpShown());
    }

    // Quitting and respringing wait for the key's release: a window gone
    // while its key is down leaves the key held for the next window. Over a
    // launched application Home and Escape return to the home screen.
    Next keyReleased(SDL_Keycode key) {
        if ((key == SDLK_HOME || key == SDLK_ESCAPE) && card_.shown()) {
            card_.returnHome();
            sayBackHome();
            return Next::Continue;
        }
        if (key == SDLK_q || key == SDLK_ESCAPE) return Next::Quit;
        if (key == SDLK_s) return Next::Respring;
        return Next::Continue;
    }

    // Through the same path as the scenario's `rotate`.
    void rotate() {
        screen_.cancelTouches();
        std::int64_t o = board().interfaceOrientation();
        bool portrait = o == 1 || o == 2;
        Outcome rotated = session_.execute(command::Rotate{portrait ? 3 : 1}, std::cout);
        if (!rotated.ok()) std::cerr << "springboard-sim: cannot rotate: " << rotated.message << std::endl;
    }

    DeviceSession session_;
    double scale_;
    ScreenWindow screen_;
    std::optional<DockFacts> dock_;
    LaunchCard card_;
    std::size_t launchesSeen_ = 0;
    double lookedAt_ = -1e9;
    std::uint64_t framesLookedAt_ = 0;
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
