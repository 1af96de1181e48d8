/*
 * Runs the Settings application interactively in a desktop window on the real clock. Boot and
 * opening the root page go through the same SettingsSession that executes scripted commands, while
 * touches pass from the window straight to the application. A loop then alternates between
 * draining input, showing a frame and running the main loop until the user quits or drawing fails.
 * It also remembers whether pages were open, so that it can open the root page again once they
 * disappear.
 */
#include "device/settings-app/SettingsWindow.h"

#include "device/settings-app/SettingsSession.h"
#include "device/window/ScreenWindow.h"
#include "device/window/WindowedSimulator.h"
#include "platform/foundation/Clock.h"
#include "platform/foundation/DeviceFiles.h"
#include "platform/foundation/RunLoop.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <iostream>
#include <optional>

namespace device::settingsapp {
namespace {

enum class Next { Continue, Quit };

// The size of the simulated screen. It also fixes the automatic window scale and the point where
// scroll gestures start.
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

class InteractiveSettings {
public:
    // The touch callback captures `this` and reaches the application through session_, so the
    // object must stay at one address while the window is in use.
    InteractiveSettings(const SettingsOptions& options, double scale)
        : session_(options.builtBundle),
          screen_(scale, "settings-sim: the controls", kHelp,
                  [this](ui::TouchPhase phase, ui::Point p) { app().touch(phase, p); }) {}

    int run() {
        std::string problem;
        // The window comes first, so a machine without a usable display gets its own exit code
        // before the application is started.
        if (!screen_.open("settings-sim", kScreen, problem)) {
            std::cerr << "settings-sim: " << problem << std::endl;
            return kWindowUnavailable;
        }
        // The order matters: Open is refused until Boot has succeeded. The first failure ends the
        // run.
        for (const Command& c : {Command(command::Boot{}), Command(command::Open{})}) {
            Outcome outcome = session_.execute(c, std::cout);
            if (!outcome.ok()) {
                std::cerr << "settings-sim: the Settings application did not start: " << outcome.message << std::endl;
                return kScenarioFailed;
            }
        }
        screen_.showHelp(HelpOverlay::firstStart("settings-sim"));
        std::cout << "settings-sim: the Settings application is up; mouse: one finger; wheel, trackpad and arrow keys "
                     "scroll the table; keys: o opens the root page, h or ? shows the help, q or Escape quits"
                  << std::endl;
        return frameLoop();
    }

private:
    // Valid only once Boot has succeeded, which run() makes sure of before it enters the frame
    // loop.
    const SettingsApplication& app() const { return *session_.application(); }
    static foundation::RunLoop& loop() { return foundation::RunLoop::main(); }

    // Input, a frame when one is due, then the run loop (timers, the bus,
    // window events) until the next frame is due or something happens.
    int frameLoop() {
        for (;;) {
            SDL_Event event;
            // Takes in the waiting input before showing a frame, so a burst of mouse moves leads
            // to one showFrame call, not one per event.
            while (SDL_PollEvent(&event)) {
                if (handle(event) == Next::Quit) return kScenarioOk;
            }
            const auto layout = [this] {
                app().layoutPass();
                reopenWhenThePagesWentAway();
            };
            if (!screen_.showFrame(app().window(), layout)) {
                std::cerr << "settings-sim: cannot draw the screen into the window" << std::endl;
                return kScenarioFailed;
            }
            // The wait is limited by the window's own schedule, so the loop can rest without
            // missing the next frame.
            loop().runOnce(screen_.waitSeconds());
        }
    }

    // After a respring the application starts over, as it does on the device.
    bool reopenWhenThePagesWentAway() {
        // Acts on the change from open to closed, not on the closed state. If opening fails,
        // pagesOpen_ stays false and later calls do nothing, so the attempt and its message are
        // not repeated at each check.
        bool open = app().navigation() != nullptr;
        bool wentAway = pagesOpen_ && !open;
        pagesOpen_ = open;
        if (!wentAway) return false;
        std::cout << "settings-sim: the pages went away; opening the root page again" << std::endl;
        // Ends touches begun on the old pages before new ones appear under the finger.
        screen_.cancelTouches();
        Outcome opened = session_.execute(command::Open{}, std::cout);
        if (!opened.ok()) std::cerr << "settings-sim: " << opened.message << std::endl;
        pagesOpen_ = app().navigation() != nullptr;
        return true;
    }

    Next handle(const SDL_Event& event) {
        // A step is a drag of 44 points up the screen, starting at its centre (187.5, 333.5).
        const auto scrollTable = [this](int steps) {
            screen_.scroll(steps, {kScreen.width / 2, kScreen.height / 2}, {0, -kRowTravel});
        };
        // The window has first claim on an event; what it takes does not reach the keys below.
        if (screen_.handle(event, scrollTable)) return Next::Continue;
        switch (event.type) {
            case SDL_QUIT: return Next::Quit;
            // On release: quitting on the press would leave the release for a window gone.
            case SDL_KEYUP: return handleKey(event.key.keysym.sym);
        }
        return Next::Continue;
    }

    Next handleKey(SDL_Keycode key) {
        if (key == SDLK_q || key == SDLK_ESCAPE) return Next::Quit;
        // SDL reports the key without its modifiers, so a question mark typed as Shift and slash
        // arrives as the slash.
        if (key == SDLK_h || key == SDLK_QUESTION || key == SDLK_SLASH) screen_.showHelp(!screen_.helpShown());
        if (key == SDLK_o) {
            Outcome opened = session_.execute(command::Open{}, std::cout);
            if (!opened.ok()) std::cerr << "settings-sim: " << opened.message << std::endl;
        }
        return Next::Continue;
    }

    // Declared before the window, so it is destroyed after it: the window's touch callback goes
    // with the window while the session still exists.
    SettingsSession session_;
    ScreenWindow screen_;
    bool pagesOpen_ = true;
};

}  // namespace

int runInWindow(const SettingsOptions& options, double scale) {
    // The device root and the clock have to be set before the session is constructed on the lines
    // below.
    foundation::setDeviceRoot(options.deviceRoot);
    foundation::RunLoop::main().setClock(std::make_shared<foundation::RealClock>());
    InteractiveSettings life(options, scale > 0 ? scale : SimulatorWindow::scaleThatFits(kScreen));
    return life.run();
}

}  // namespace device::settingsapp
