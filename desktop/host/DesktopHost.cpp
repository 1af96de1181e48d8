/*
 * Runs one life of the dock, from probing the display to an exit code. start() places and opens
 * the window, boots a device session on the desktop's applications and fills the optionals that
 * interactive() and scripted() dereference, so it has to succeed first. Interactively, each turn
 * takes input, lays out, shows a frame if one is due and then sleeps in the main run loop. Mouse
 * events become touches on the home screen, and scroll steps arrive there as touches too, by way
 * of the scroller.
 */
#include "desktop/host/DesktopHost.h"

#include "contract/SettingsFile.h"
#include "contract/ValueConversion.h"
#include "desktop/host/AlertWindow.h"
#include "desktop/host/DesktopDump.h"
#include "desktop/host/FirstSettings.h"
#include "desktop/host/X11Display.h"
#include "desktop/host/X11DockWindow.h"
#include "device/DeviceSession.h"
#include "device/window/DockFacts.h"
#include "device/window/ScreenFrames.h"
#include "device/window/SimulatorWindow.h"
#include "device/window/StepScroller.h"
#include "platform/foundation/Clock.h"
#include "platform/foundation/RunLoop.h"
#include "platform/ui/Screen.h"

#include <SDL.h>

#include <poll.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>
#include <atomic>
#include <chrono>
#include <csignal>
#include <iostream>

extern char** environ;

namespace desktop {
namespace {

using device::Outcome;

foundation::RunLoop& loop() { return foundation::RunLoop::main(); }

// The handler only sets this flag and interactive() does the printing, because stream output is
// not async-signal-safe.
std::atomic<bool> frameCountAsked{false};
extern "C" void askFrameCount(int) { frameCountAsked = true; }

// Steady rather than wall time, so changing the system's date cannot stretch or cut short an
// Advance; only the difference of two readings means anything.
double realSeconds() {
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

bool vertLandscape() {
    auto settings = contract::readSettings();
    return settings && contract::toBoolean(contract::valueForKey(*settings, "vertLandscape")).value_or(false);
}

// The commands of a scenario that make sense on a real display.
bool allowedOnDesktop(const device::Command& c) {
    using namespace device::command;
    // This is an allow list: scripted() refuses a command type not named here before running it.
    // Boot and Rotate are among those refused, as start() issues them itself.
    return std::holds_alternative<TapItem>(c) || std::holds_alternative<TapPoint>(c) ||
           std::holds_alternative<Drag>(c) || std::holds_alternative<Hold>(c) || std::holds_alternative<Advance>(c) ||
           std::holds_alternative<WaitFor>(c) || std::holds_alternative<Snapshot>(c) ||
           std::holds_alternative<Dump>(c) || std::holds_alternative<Write>(c) || std::holds_alternative<Post>(c) ||
           std::holds_alternative<Alert>(c);
}

class DesktopHost {
public:
    // The scroller's callback captures this, so the host must stay where it was built. It leads to
    // home(), which can be used only after start() has booted the session.
    DesktopHost(const HostOptions& options)
        : options_(options), scroller_([this](ui::TouchPhase phase, ui::Point p) { touch(phase, p); }) {}

    ~DesktopHost() {
        // Empty when start() returned early or the window offered no descriptor. The descriptor
        // comes from window_, which is destroyed only after this body, so the loop stops watching
        // it first.
        if (eventSource_) loop().removeFdSource(*eventSource_);
    }

    int start(const SourceMaker& makeSource) {
        std::string problem;
        auto display = probeX11Display(problem);
        if (!display) {
            std::cerr << "orrery-desktop: " << problem << std::endl;
            return kHostNoDisplay;
        }
        if (!display->windowManager)
            std::cerr << "orrery-desktop: no window manager runs on " << display->name
                      << ": nothing keeps other windows out of the dock's strip" << std::endl;
        // An explicit option wins over the desktop's own value: with no option and Xft.dpi at 144
        // the scale is 1.5, and with neither it is 1.
        double scale = options_.scale.value_or(display->xftScale.value_or(1.0));
        placement_ = placeDock(display->primaryMonitor, display->rootHeight, scale, vertLandscape());
        window_ = X11DockWindow::open(*display, placement_, problem);
        if (!window_) {
            std::cerr << "orrery-desktop: " << problem << std::endl;
            return kHostNoDisplay;
        }
        // The callback is empty because readable input only has to end the loop's wait; the next
        // turn polls SDL for the events themselves.
        if (int fd = window_->eventDescriptor(); fd >= 0) eventSource_ = loop().addFdSource(fd, POLLIN, [](short) {});
        ui::Screen::main().setScale(scale);  // snapshots and the directory's icons at the window's pixels
        frames_.emplace(scale);
        frames_->setFrameInterval(device::displayRefreshInterval(window_->sdlWindow()));
        frames_->setDrawsAlerts(false);
        alerts_.emplace(scale);

        auto source = makeSource(scale, problem);
        if (!source) {
            std::cerr << "orrery-desktop: " << problem << std::endl;
            return kHostFailed;
        }
        // Has to come before Boot, while the settings may still be absent. The result is not
        // checked because the dock seeds its own settings when this fails.
        seedWithDesktopApplications(*source);
        // placement_.screen has its long side first, so the swap gives the upright size, with the
        // orientation stated beside it. A 1920 by 1080 monitor at scale 1 is passed as 1080 by
        // 1920.
        device::HostSetup setup{source,
                                springboard::ScreenShape{
                                    {placement_.screen.height, placement_.screen.width}, kLandscape, placement_.strip}};
        session_.emplace(options_.dockLibraryPath, std::move(setup));
        Outcome booted = session_->execute(device::command::Boot{}, std::cout);
        if (!booted.ok()) {
            std::cerr << "orrery-desktop: the dock did not start: " << booted.message << std::endl;
            return kHostFailed;
        }
        // The interface reports itself as it is held, as a phone in landscape does once it has started.
        Outcome turned = session_->execute(device::command::Rotate{kLandscape}, std::cout);
        if (!turned.ok()) {
            std::cerr << "orrery-desktop: the dock did not take the screen's orientation: " << turned.message
                      << std::endl;
            return kHostFailed;
        }
        // Under a compositor only the dock's own background covers the desktop.
        if (window_->transparent()) board().window()->setBackgroundColor(ui::Color{0, 0, 0, 0});
        return kHostOk;
    }

    int interactive() {
        std::signal(SIGUSR1, askFrameCount);
        for (bool announced = false;;) {
            if (session_->takeRespringRequest()) return kHostRespring;
            if (!handleEvents()) return kHostOk;
            if (!showFrame()) return kHostFailed;
            if (!announced && frames_->framesDrawn() > 0) {
                announced = true;
                auto since = std::chrono::steady_clock::now() - options_.startedAt;
                std::cout << "orrery-desktop: the dock is showing ("
                          << std::chrono::duration_cast<std::chrono::milliseconds>(since).count() << " ms after start)"
                          << std::endl;
            }
            // The exchange reads and clears in one step, so a signal arriving just afterwards is
            // kept for the next turn. Several signals within one turn print a single line.
            if (frameCountAsked.exchange(false))
                std::cout << "orrery-desktop: " << frames_->framesDrawn() << " frames drawn" << std::endl;
            reapPreferences();
            loop().runOnce(waitSeconds());
        }
    }

    // Lines are parsed and run one at a time, so commands ahead of a bad line have already taken
    // effect when it is reported. Lines without a command still count, which keeps the reported
    // number equal to the script's.
    int scripted(std::istream& script) {
        std::string line;
        for (int number = 1; std::getline(script, line); ++number) {
            auto parsed = device::parseCommandLine(line);
            if (!parsed.ok() || (parsed.command && !allowedOnDesktop(*parsed.command))) {
                std::string why =
                    parsed.ok() ? std::string(device::commandName(*parsed.command)) + " does not run on the desktop"
                                : parsed.error;
                std::cerr << "orrery-desktop: line " << number << ": " << why << std::endl;
                return kHostBadInput;
            }
            if (!parsed.command) continue;
            Outcome outcome = run(*parsed.command);
            if (!outcome.ok()) {
                std::cerr << "orrery-desktop: line " << number << ": " << outcome.message << std::endl;
                return outcome.kind == Outcome::Kind::BadArgument ? kHostBadInput : kHostFailed;
            }
            if (!showFrame()) return kHostFailed;
        }
        return kHostOk;
    }

private:
    static constexpr std::int64_t kLandscape = 3;

    // Dereferences both the session and its home screen unchecked, so it and board() are valid
    // only after a successful Boot.
    const device::HomeScreen& home() const { return *session_->homeScreen(); }
    springboard::SpringBoard& board() const { return home().springBoard(); }

    // Advance and Dump are handled here because they need the window: one must keep serving it
    // while time passes, the other adds what the display server reports of it.
    Outcome run(const device::Command& c) {
        if (auto advance = std::get_if<device::command::Advance>(&c)) {
            advanceInRealTime(advance->seconds);
            return Outcome::done();
        }
        if (std::holds_alternative<device::command::Dump>(c)) {
            std::string problem;
            auto state = session_->dump(problem);
            if (!state) return Outcome::failure(problem);
            addDesktopState(*state, board(), window_->facts());
            std::cout << state->dump(0) << std::endl;
            return Outcome::done();
        }
        return session_->execute(c, std::cout);
    }

    // The manual clock follows real time for `seconds`, with the window,
    // the desktop's sources and the bus served and frames shown as they fall due.
    void advanceInRealTime(double seconds) {
        auto* clock = loop().manualClock();
        double start = realSeconds(), clockStart = loop().now();
        for (double elapsed = 0; elapsed < seconds; elapsed = realSeconds() - start) {
            handleEvents();
            // The wait is the shortest of the time left, one frame interval and waitSeconds(). The
            // clock then follows, capped at the end: for an Advance of 0.5 begun at 1000, 0.2 real
            // seconds put it at 1000.2, and a turn ending late at 0.53 still gives 1000.5.
            loop().runOnce(std::min({seconds - elapsed, frames_->frameInterval(), waitSeconds()}));
            if (clock) loop().advanceTo(clockStart + std::min(seconds, realSeconds() - start));
            showFrame();
        }
        // The last turn may have read real time just short of the end, so the clock is put exactly
        // there. An Advance of 0 skips the loop and leaves the clock where it was.
        if (clock) loop().advanceTo(clockStart + seconds);
    }

    void touch(ui::TouchPhase phase, ui::Point p) const { home().touch(phase, p); }

    // Mouse positions come in window pixels: at scale 1.5, x = 144 is 96 points.
    ui::Point toPoints(int x, int y) const { return {x / placement_.scale, y / placement_.scale}; }

    // False when the user closed the dock.
    bool handleEvents() {
        SDL_Event event;
        while (SDL_PollEvent(&event)) {
            if (event.type == SDL_QUIT) return false;
            // The alert window is offered each event first, so a click it takes does not also
            // touch the dock.
            if (alerts_->handle(event)) continue;
            handle(event);
        }
        return true;
    }

    void handle(const SDL_Event& event) {
        // Steps are dropped while the button is held, since the scroller's touches would mix with
        // those of the drag.
        if (int items = scroller_.stepsFor(event)) {
            if (!fingerDown_) scrollDock(items);
            return;
        }
        switch (event.type) {
        case SDL_WINDOWEVENT:
            if (event.window.event == SDL_WINDOWEVENT_EXPOSED) frames_->invalidate();
            break;
        case SDL_MOUSEBUTTONDOWN:
            if (event.button.button == SDL_BUTTON_RIGHT) openPreferences();
            if (event.button.button != SDL_BUTTON_LEFT) break;
            // A scroll may still be under way with touches of its own; it is cancelled before
            // Began so that the two sequences do not overlap.
            scroller_.cancel();
            touch(ui::TouchPhase::Began, toPoints(event.button.x, event.button.y));
            fingerDown_ = true;
            break;
        case SDL_MOUSEMOTION:
            if (fingerDown_) touch(ui::TouchPhase::Moved, toPoints(event.motion.x, event.motion.y));
            break;
        case SDL_MOUSEBUTTONUP:
            // A release counts only after a press that reached the dock. If the alert window took
            // the press, no Ended is sent without its Began.
            if (event.button.button == SDL_BUTTON_LEFT && fingerDown_) {
                touch(ui::TouchPhase::Ended, toPoints(event.button.x, event.button.y));
                fingerDown_ = false;
            }
            break;
        case SDL_KEYUP:
            if (event.key.keysym.sym == SDLK_MENU || event.key.keysym.sym == SDLK_APPLICATION) openPreferences();
            break;
        }
    }

    void scrollDock(int steps) {
        auto dock = device::DockFacts::of(home());
        if (!dock || dock->itemTravel <= 0) return;
        double travel = dock->itemTravel;
        // The point is the finger's movement for one step: with an item travel of 70 it is {-70,
        // 0} along the bottom and {0, -70} in a vertical dock.
        scroller_.scroll(steps, home().dockCentreInWindow(),
                         dock->vertical ? ui::Point{0, -travel} : ui::Point{-travel, 0});
    }

    // One preferences window at a time.
    void openPreferences() {
        // Reaping first lets a window closed since the last turn be opened again at once.
        reapPreferences();
        if (preferences_ > 0) return;
        // Kept in a local because argv holds only its pointer, which must stay valid through the
        // spawn. posix_spawn does not search PATH, so the program has to be given as a path.
        std::string root = options_.root.string();
        const char* argv[] = {options_.preferencesProgram.c_str(), "--root", root.c_str(), nullptr};
        pid_t pid = 0;
        if (posix_spawn(&pid, argv[0], nullptr, nullptr, const_cast<char**>(argv), environ) != 0) {
            std::cerr << "orrery-desktop: cannot open the preferences window (" << options_.preferencesProgram << ")"
                      << std::endl;
            return;
        }
        preferences_ = pid;
        std::cout << "orrery-desktop: preferences opened" << std::endl;
    }

    void reapPreferences() {
        // WNOHANG makes this a poll: waitpid gives 0 while the child runs and its pid once it has
        // ended. Collecting it leaves no zombie behind.
        if (preferences_ > 0 && waitpid(preferences_, nullptr, WNOHANG) == preferences_) preferences_ = 0;
    }

    // The scroller moves first so that layout sees its touches, and the alerts and the dock are
    // then updated from the same window at the same loop time.
    bool showFrame() {
        if (scroller_.isScrolling()) scroller_.frame();
        home().layoutPass();
        double now = loop().now();
        alerts_->update(*board().window(), now);
        // The strip is small: it is copied whole, whatever changed.
        bool shown = frames_->update(*board().window(), now, [this](const ui::Image& frame, const auto&) {
            return window_->present(frame);
        });
        if (!shown) std::cerr << "orrery-desktop: cannot draw the dock into its window" << std::endl;
        return shown;
    }

    // None while window events wait; else until the next frame is due.
    double waitSeconds() {
        // Pumping moves arrived events into SDL's queue. Events already read from the connection
        // no longer make the descriptor readable, so without the check below the loop could sleep
        // with input waiting.
        SDL_PumpEvents();
        if (window_->eventsPending()) return 0;
        double wait = frames_->secondsUntilDue(loop().now());
        if (scroller_.isScrolling()) wait = std::min(wait, frames_->frameInterval());
        // Preferences closed are noticed within a second; otherwise the loop sleeps until woken.
        if (preferences_ > 0) wait = std::min(wait, 1.0);
        return std::min(wait, 3600.0);
    }

    const HostOptions& options_;
    DockPlacement placement_;
    std::unique_ptr<X11DockWindow> window_;
    std::optional<foundation::RunLoop::SourceId> eventSource_;
    std::optional<device::ScreenFrames> frames_;
    device::StepScroller scroller_;
    std::optional<AlertWindow> alerts_;
    // Declared after the window, frames and alerts, and therefore destroyed before them.
    std::optional<device::DeviceSession> session_;
    bool fingerDown_ = false;
    // 0 when none is open; otherwise a child not yet reaped, whose pid the system cannot give to
    // another process meanwhile.
    pid_t preferences_ = 0;
};

}  // namespace

int runDesktopHost(const HostOptions& options, const SourceMaker& makeSource) {
    foundation::setDeviceRoot(options.root);
    if (options.script) {
        // The clock is set before the host is built. A script's time starts at 1000 whatever the
        // machine's clock says.
        loop().setClock(std::make_shared<foundation::ManualClock>(1000.0));
    } else {
        loop().setClock(std::make_shared<foundation::RealClock>());
    }
    DesktopHost host(options);
    if (int failed = host.start(makeSource); failed != kHostOk) return failed;
    return options.script ? host.scripted(*options.script) : host.interactive();
}

}  // namespace desktop
