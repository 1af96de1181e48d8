/*
 * Carries out scenario commands against the home screen that lives in this process. `execute`
 * turns away a command that needs a home screen when none runs, then visits the command with a
 * `CommandExecutor`, whose overloads work on the session's private state. Boot fills `homeScreen_`
 * and registers the notification names to watch; later commands become touches, runtime messages,
 * settings changes or moves of the main loop's clock. Waits and the respring flag outlive a single
 * command, so `takeRespringRequest` can report afterwards what was heard. Commands that reach the
 * executor are settled by `endLine`, a dump before it runs and the others after.
 */
#include "device/DeviceSession.h"

#include "contract/ChangeNotifications.h"
#include "contract/SettingsFile.h"
#include "device/RespringRequest.h"
#include "device/window/AlertOverlay.h"
#include "platform/foundation/DeviceFiles.h"
#include "platform/foundation/Notifications.h"
#include "platform/foundation/RunLoop.h"
#include "platform/render/Compositor.h"
#include "platform/ui/AlertView.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <thread>
#include <utility>

namespace device {
namespace {

constexpr double kFrame = kDisplayFrame;
// In seconds of the main loop's clock: with steps of 1/60 s a tap lasts 0.05 s, against 0.6 s for
// a hold.
constexpr double kTapDuration = 3 * kFrame;
constexpr double kHoldDuration = 0.6;

// The Core Foundation version number each system release came with, from
// that release on.
double coreFoundationVersionFor(const std::string& version) {
    // Must stay in ascending order, because the search below stops at the first release newer than
    // the version asked for.
    static const std::pair<const char*, double> releases[] = {
        {"4.0", 550.32}, {"5.0", 675.0},   {"6.0", 793.0},   {"7.0", 847.2},   {"8.0", 1140.1},
        {"9.0", 1240.1}, {"10.0", 1348.0}, {"11.0", 1443.0}, {"12.0", 1556.0}};
    double cf = 478.47;  // 3.x
    for (const auto& [from, number] : releases) {
        // "6.1" passes 4.0, 5.0 and 6.0, stops at 7.0 and yields 793.0. "3.2" stops at once and
        // keeps the starting number, and a version past the last row gets that row's number.
        if (foundation::compareVersions(version, from) < 0) break;
        cf = number;
    }
    return cf;
}

// Moves the main loop's clock to `target`, then lets the display lay out
// what changed, as it does before every frame.
void showFrameAt(double target, const HomeScreen* home) {
    foundation::RunLoop::main().advanceTo(target);
    if (home) home->layoutPass();
}

// Moves the clock by `seconds` in display steps, firing every timer and
// animation on the way in order.
void advanceClock(double seconds, const HomeScreen* home) {
    // A null `home` still moves the clock; the steps then go without a layout pass.
    advanceDisplay(seconds, [home] {
        if (home) home->layoutPass();
    });
}

// Runs `call` on another thread while the main loop is pumped, so that work
// the call hands to the main thread (and waits for) gets done.
void callFromOtherThread(const std::function<void()>& call) {
    // Written by the other thread and read by the pumping loop, hence atomic.
    std::atomic<bool> finished{false};
    std::thread other([&] {
        call();
        // Set before the wake-up is posted: in the opposite order the loop could wake, still read
        // false and go back to waiting.
        finished = true;
        foundation::RunLoop::main().post([] {});  // wakes the pumping loop
    });
    while (!finished) foundation::RunLoop::main().runOnce(0.01);
    // The thread holds references to `finished` and `call`, so it has to end before this function
    // returns; destroying a joinable std::thread would also terminate the process.
    other.join();
}

// Keeps the kind the command carried: a number stays a number and text stays text, even text made
// of digits. Anything else becomes the empty value.
runtime::Value badgeValue(const command::Badge& badge) {
    if (auto n = std::get_if<std::int64_t>(&badge.value)) return runtime::Value(*n);
    if (auto text = std::get_if<std::string>(&badge.value)) return runtime::Value(*text);
    return runtime::Value();
}

}  // namespace

// Touches only the fields its command speaks of, so several device commands add up on one set of
// facts. A command of another kind leaves `facts` as it was.
bool applyDeviceFact(const Command& c, foundation::DeviceFacts& facts) {
    if (auto model = std::get_if<command::DeviceModel>(&c)) {
        facts.model = model->model;
    } else if (auto idiom = std::get_if<command::DeviceIdiom>(&c)) {
        facts.idiom = idiom->pad ? foundation::InterfaceIdiom::Pad : foundation::InterfaceIdiom::Phone;
    } else if (auto version = std::get_if<command::DeviceVersion>(&c)) {
        facts.systemVersion = version->version;
        // Derived here so that the two numbers cannot disagree: version "7.1" also sets 847.2.
        facts.coreFoundationVersion = coreFoundationVersionFor(version->version);
    } else {
        return false;
    }
    return true;
}

// One overload per kind of command, chosen by std::visit in `execute`. It holds references only
// and lives for that single visit; whatever must last until the next command goes into the
// session, whose friend it is.
struct CommandExecutor {
    DeviceSession& session;
    std::ostream& out;

    // Dereferences without a check, so a home screen must be running. `execute` tests that
    // beforehand for the commands `needsHomeScreen` names; an overload that may run earlier has to
    // use `session.homeScreen()`, which can be null.
    HomeScreen& home() const { return *session.homeScreen_; }
    springboard::SpringBoard& board() const { return home().springBoard(); }

    void tapAt(ui::Point inWindow) const {
        home().touch(ui::TouchPhase::Began, inWindow);
        // Timers and animations that fall due during the press fire while the finger is still
        // down, as they would under a real one.
        advanceClock(kTapDuration, &home());
        home().touch(ui::TouchPhase::Ended, inWindow);
    }

    // The item's centre in window coordinates, or why there is none.
    std::variant<ui::Point, Outcome> itemCentre(std::int64_t index) const {
        const DockLibrary* dock = home().dockLibrary();
        // Running without the library and running with one that lacks the entry point get the same
        // answer, since neither can turn an index into a point.
        if (!dock || !dock->reportsItemCentres())
            return Outcome::badArgument("an item index needs the dock library; give dock coordinates instead");
        auto centre = dock->itemCentre(index);
        if (!centre) return Outcome::badArgument("item " + std::to_string(index) + " is not loaded in the dock");
        return home().dockToWindow(*centre);
    }

    std::variant<springboard::Application::Ptr, Outcome> installedApp(const std::string& identifier) const {
        auto app = board().applicationController()->applicationWithBundleIdentifier(identifier);
        if (!app) return Outcome::badArgument("no application \"" + identifier + "\" is installed");
        return app;
    }

    // Looks the application up first, so an unknown identifier fails before anything is sent. The
    // workspace then hears of the launch or exit through the same message on either thread; only
    // the sending thread differs.
    Outcome reportProcess(const std::string& identifier, bool launched, bool onOtherThread) const {
        auto found = installedApp(identifier);
        if (auto failed = std::get_if<Outcome>(&found)) return *failed;
        // Process and workspace are fetched on the calling thread; when another thread is asked
        // for, it does no more than send the message.
        runtime::Value process(springboard::SpringBoard::processFor(std::get<springboard::Application::Ptr>(found)));
        auto workspace = board().workspace();
        auto report = [&] {
            if (launched) {
                runtime::send(workspace, "applicationProcessDidLaunch:", {process});
            } else {
                runtime::send(workspace, "applicationProcessDidExit:withContext:", {process, runtime::Value()});
            }
        };
        if (onOtherThread) {
            // Blocks until the message has been handled, so `report` may capture these locals by
            // reference and the command ends with its effect in place.
            callFromOtherThread(report);
        } else {
            report();
        }
        return Outcome::done();
    }

    Outcome operator()(const command::Boot&) const {
        if (session.isBooted()) return Outcome::badArgument("the home screen is already running; use respring");
        std::string problem;
        // A failed boot leaves the pointer null, which is how the next line recognises it;
        // `problem` then carries the reason.
        session.homeScreen_ = HomeScreen::boot(session.dockLibraryPath_, problem, session.host_);
        if (!session.isBooted()) return Outcome::failure(problem);
        // Registered during the boot command itself, so a post arriving between two later lines is
        // counted even though no wait is active yet.
        for (auto group : {contract::ChangeGroup::Carousel, contract::ChangeGroup::Label, contract::ChangeGroup::Apps,
                           contract::ChangeGroup::Badge, contract::ChangeGroup::Color, contract::ChangeGroup::Dock})
            session.waits_.watch(std::string(contract::notificationName(group)));
        // Kept in the session because the wait and the claim must use exactly the name watched
        // here.
        session.respringRequest_ = respringRequestName(foundation::deviceRoot());
        session.waits_.watch(session.respringRequest_);
        session.waits_.watch(deviceSyncName(foundation::deviceRoot()));
        return Outcome::done();
    }
    Outcome operator()(const command::Respring&) const {
        return Outcome::failure("respring starts a new home-screen process; only the supervisor can do that");
    }
    Outcome operator()(const command::Layout&) const {
        board().layout();
        return Outcome::done();
    }
    Outcome operator()(const command::Rotate& c) const {
        board().rotate(c.orientation);
        return Outcome::done();
    }
    Outcome operator()(const command::TapItem& c) const {
        auto centre = itemCentre(c.index);
        if (auto failed = std::get_if<Outcome>(&centre)) return *failed;
        tapAt(std::get<ui::Point>(centre));
        return Outcome::done();
    }
    Outcome operator()(const command::TapPoint& c) const {
        tapAt(home().dockToWindow({c.x, c.y}));
        return Outcome::done();
    }
    Outcome operator()(const command::Drag& c) const {
        auto& loop = foundation::RunLoop::main();
        // The end point is fixed from the start point once, so a dock that moves under the finger
        // does not bend the path.
        ui::Point start = home().dockCentreInWindow();
        ui::Point end{start.x + c.dx, start.y + c.dy};
        double t0 = loop.now();
        // At least one step, so a drag of 0 seconds still sends a move. A span of 2.5 frames gives
        // 3 slightly shorter steps. The small subtraction keeps a quotient such as 3.0000000001, a
        // rounding leftover of exactly 3 frames, from becoming 4 steps.
        std::int64_t steps = std::max<std::int64_t>(1, std::int64_t(std::ceil(c.seconds / kFrame - 1e-9)));
        home().touch(ui::TouchPhase::Began, start);
        for (std::int64_t k = 1; k <= steps; ++k) {
            // Time and position both come from this fraction and not from running sums, so
            // rounding does not pile up and the last step, where it is 1, lands on the full
            // duration and offset.
            double f = double(k) / double(steps);
            // The clock moves before the touch, because `HomeScreen::touch` stamps the event with
            // the current time; gesture speed depends on these stamps.
            showFrameAt(t0 + f * c.seconds, &home());
            home().touch(ui::TouchPhase::Moved, {start.x + f * c.dx, start.y + f * c.dy});
        }
        home().touch(ui::TouchPhase::Ended, end);
        return Outcome::done();
    }
    Outcome operator()(const command::Hold& c) const {
        ui::Point at = home().dockCentreInWindow();
        // The index is resolved before the finger goes down, so a refused command leaves no touch
        // open. Without an index the hold lands on the middle of the dock.
        if (c.index) {
            auto centre = itemCentre(*c.index);
            if (auto failed = std::get_if<Outcome>(&centre)) return *failed;
            at = std::get<ui::Point>(centre);
        }
        home().touch(ui::TouchPhase::Began, at);
        advanceClock(kHoldDuration, &home());
        home().touch(ui::TouchPhase::Ended, at);
        return Outcome::done();
    }
    Outcome operator()(const command::Launch& c) const { return reportProcess(c.bundleIdentifier, true, c.onOtherThread); }
    Outcome operator()(const command::Exit& c) const { return reportProcess(c.bundleIdentifier, false, c.onOtherThread); }
    Outcome operator()(const command::Badge& c) const {
        auto found = installedApp(c.bundleIdentifier);
        if (auto failed = std::get_if<Outcome>(&found)) return *failed;
        runtime::send(std::get<springboard::Application::Ptr>(found), "setBadge:", {badgeValue(c)});
        return Outcome::done();
    }
    Outcome operator()(const command::Uninstall& c) const {
        auto found = installedApp(c.bundleIdentifier);
        if (auto failed = std::get_if<Outcome>(&found)) return *failed;
        runtime::send(board().applicationController(), "uninstallApplication:",
                      {runtime::Value(std::get<springboard::Application::Ptr>(found))});
        return Outcome::done();
    }
    Outcome operator()(const command::Write& c) const { return writeSetting(c.key, c.value); }
    Outcome operator()(const command::Delete& c) const { return deleteSetting(c.key); }
    Outcome operator()(const command::RemoveSettings&) const {
        return removeDeviceFileIfPresent(contract::settingsFilePath());
    }
    Outcome operator()(const command::RemoveMarker&) const { return removeDeviceFileIfPresent(kFirstRunMarkerPath); }
    Outcome operator()(const command::Post& c) const { return postSystemNotification(c.name); }
    Outcome operator()(const command::Advance& c) const {
        // Passes the pointer that may be null, not `home()`, so this overload itself does not
        // require a booted home screen.
        advanceClock(c.seconds, session.homeScreen());
        return Outcome::done();
    }
    Outcome operator()(const command::Alert& c) const { return answerAlert(c.buttonTitle); }
    Outcome operator()(const command::MemoryWarning&) const {
        board().memoryWarning();
        return Outcome::done();
    }
    template <class Fact>
        requires std::is_same_v<Fact, command::DeviceModel> || std::is_same_v<Fact, command::DeviceIdiom> ||
                 std::is_same_v<Fact, command::DeviceVersion>
    Outcome operator()(const Fact& c) const {
        // Boot reads its surroundings once, so facts changed under a running home screen would
        // contradict what was already built from them.
        if (session.isBooted()) return Outcome::badArgument("device facts can change only before the home screen boots");
        // Wrapped back into a `Command` so that the mapping from command to facts exists in one
        // place.
        applyDeviceFact(Command(c), foundation::deviceFacts());
        return Outcome::done();
    }
    Outcome operator()(const command::Dump& c) const {
        if (c.statusOnly) {
            // Needs no home screen and reads no library state, so it answers before boot too.
            // std::endl flushes, which lets a reader on a pipe see the line at once.
            out << foundation::Json::object().set("homeScreen", session.isBooted()).dump(0) << std::endl;
            return Outcome::done();
        }
        std::string problem;
        auto state = session.dump(problem);
        if (!state) return Outcome::failure(problem);
        out << state->dump(0) << std::endl;
        return Outcome::done();
    }

    Outcome operator()(const command::Snapshot& c) const {
        const ui::Window& window = *board().window();
        // One time for both drawing passes, so the alert and the views beneath it show the same
        // moment.
        double now = foundation::RunLoop::main().now();
        auto image = render::renderToImage(window, now);
        if (image) {
            // The alert is not part of the window's own image; it is painted on top afterwards, at
            // that image's scale.
            if (auto alert = AlertOverlay::alertToDraw(window)) {
                render::Compositor compositor(image->scale());
                AlertOverlay(alert, window.bounds().size).drawOver(image, now, compositor);
            }
        }
        if (!image || !image->writePng(c.hostPath)) return Outcome::failure("cannot write the snapshot " + c.hostPath);
        return Outcome::done();
    }

    Outcome operator()(const command::WaitFor& c) const { return session.waits_.waitFor(c.name, c.seconds); }
    Outcome operator()(const command::WaitForRespring& c) const {
        // A request already noted but not yet taken satisfies a further wait immediately.
        if (session.respringRequested_) return Outcome::done();
        Outcome outcome = session.waits_.waitFor(session.respringRequest_, c.seconds,
                                                 "respring asked by another application of the device");
        // Remembered because the wait reports to the scenario line, while `takeRespringRequest`
        // must still tell the supervisor. A wait that fails leaves the flag false.
        session.respringRequested_ = outcome.ok();
        return outcome;
    }
};

DeviceSession::~DeviceSession() = default;

bool DeviceSession::takeRespringRequest() {
    // The flag covers a request met by an explicit wait, the claim one that arrived with nobody
    // waiting. The name is empty until boot, hence the check before claiming.
    bool requested = respringRequested_ || (isBooted() && waits_.claim(respringRequest_));
    // Cleared on reading, so one noted request is reported once.
    respringRequested_ = false;
    return requested;
}

Outcome DeviceSession::execute(const Command& command, std::ostream& out) {
    // This refusal returns before anything runs: no notifications are delivered and no layout
    // takes place.
    if (needsHomeScreen(command) && !isBooted())
        return Outcome::badArgument(std::string(commandName(command)) + " needs a running home screen: boot first");
    // A dump is written once the line before it has ended, and nothing is
    // served after it: what it shows is final for whoever reads it, and
    // nothing heard after it is written is taken for part of this line.
    const bool isDump = std::holds_alternative<command::Dump>(command);
    if (isDump) endLine();
    Outcome outcome = std::visit(CommandExecutor{*this, out}, command);
    outcome.message = shortMessage(std::move(outcome.message));  // it may echo a huge argument
    if (!isDump) endLine();
    return outcome;
}

void DeviceSession::endLine() {
    // Delivery comes before layout, because handlers may change views and the pass then includes
    // those changes.
    foundation::deliverPendingNotifications();
    if (homeScreen_) homeScreen_->layoutPass();
}

}  // namespace device
