#include "device/DeviceSession.h"

#include "contract/ChangeNotifications.h"
#include "contract/SettingsFile.h"
#include "device/window/AlertOverlay.h"
#include "platform/foundation/DeviceFiles.h"
#include "platform/foundation/Notifications.h"
#include "platform/foundation/RunLoop.h"
#include "platform/render/Compositor.h"
#include "platform/ui/AlertView.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <sstream>
#include <thread>
#include <utility>

namespace device {
namespace {

constexpr double kFrame = 1.0 / 60;       // the display's step: touches move and the clock advances by it
constexpr double kTapDuration = 3 * kFrame;
constexpr double kHoldDuration = 0.6;

// The Core Foundation version number each system release came with, from
// that release on.
double coreFoundationVersionFor(const std::string& version) {
    static const std::pair<const char*, double> releases[] = {
        {"4.0", 550.32}, {"5.0", 675.0},   {"6.0", 793.0},   {"7.0", 847.2},   {"8.0", 1140.1},
        {"9.0", 1240.1}, {"10.0", 1348.0}, {"11.0", 1443.0}, {"12.0", 1556.0}};
    double cf = 478.47;  // 3.x
    for (const auto& [from, number] : releases) {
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
    double start = foundation::RunLoop::main().now();
    std::int64_t steps = std::int64_t(std::floor(seconds / kFrame + 1e-9));
    for (std::int64_t k = 1; k <= steps; ++k) showFrameAt(start + double(k) * kFrame, home);
    showFrameAt(start + seconds, home);
}

// Runs `call` on another thread while the main loop is pumped, so that work
// the call hands to the main thread (and waits for) gets done.
void callFromOtherThread(const std::function<void()>& call) {
    std::atomic<bool> finished{false};
    std::thread other([&] {
        call();
        finished = true;
        foundation::RunLoop::main().post([] {});  // wakes the pumping loop
    });
    while (!finished) foundation::RunLoop::main().runOnce(0.01);
    other.join();
}

runtime::Value badgeValue(const command::Badge& badge) {
    if (auto n = std::get_if<std::int64_t>(&badge.value)) return runtime::Value(*n);
    if (auto text = std::get_if<std::string>(&badge.value)) return runtime::Value(*text);
    return runtime::Value();
}

}  // namespace

bool applyDeviceFact(const Command& c, foundation::DeviceFacts& facts) {
    if (auto model = std::get_if<command::DeviceModel>(&c)) {
        facts.model = model->model;
    } else if (auto idiom = std::get_if<command::DeviceIdiom>(&c)) {
        facts.idiom = idiom->pad ? foundation::InterfaceIdiom::Pad : foundation::InterfaceIdiom::Phone;
    } else if (auto version = std::get_if<command::DeviceVersion>(&c)) {
        facts.systemVersion = version->version;
        facts.coreFoundationVersion = coreFoundationVersionFor(version->version);
    } else {
        return false;
    }
    return true;
}

struct CommandExecutor {
    DeviceSession& session;
    std::ostream& out;

    HomeScreen& home() const { return *session.homeScreen_; }
    springboard::SpringBoard& board() const { return home().springBoard(); }

    void tapAt(ui::Point inWindow) const {
        home().touch(ui::TouchPhase::Began, inWindow);
        advanceClock(kTapDuration, &home());
        home().touch(ui::TouchPhase::Ended, inWindow);
    }

    // The item's centre in window coordinates, or why there is none.
    std::variant<ui::Point, Outcome> itemCentre(std::int64_t index) const {
        const DockLibrary* dock = home().dockLibrary();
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

    Outcome reportProcess(const std::string& identifier, bool launched, bool onOtherThread) const {
        auto found = installedApp(identifier);
        if (auto failed = std::get_if<Outcome>(&found)) return *failed;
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
            callFromOtherThread(report);
        } else {
            report();
        }
        return Outcome::done();
    }

    Outcome operator()(const command::Boot&) const {
        if (session.isBooted()) return Outcome::badArgument("the home screen is already running; use respring");
        std::string problem;
        session.homeScreen_ = HomeScreen::boot(session.dockLibraryPath_, problem);
        if (!session.isBooted()) return Outcome::failure(problem);
        for (auto group : {contract::ChangeGroup::Carousel, contract::ChangeGroup::Label, contract::ChangeGroup::Apps,
                           contract::ChangeGroup::Badge, contract::ChangeGroup::Color, contract::ChangeGroup::Dock})
            session.watchNotification(std::string(contract::notificationName(group)));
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
        ui::Point start = home().dockCentreInWindow();
        ui::Point end{start.x + c.dx, start.y + c.dy};
        double t0 = loop.now();
        std::int64_t steps = std::max<std::int64_t>(1, std::int64_t(std::ceil(c.seconds / kFrame - 1e-9)));
        home().touch(ui::TouchPhase::Began, start);
        for (std::int64_t k = 1; k <= steps; ++k) {
            double f = double(k) / double(steps);
            showFrameAt(t0 + f * c.seconds, &home());
            home().touch(ui::TouchPhase::Moved, {start.x + f * c.dx, start.y + f * c.dy});
        }
        home().touch(ui::TouchPhase::Ended, end);
        return Outcome::done();
    }
    Outcome operator()(const command::Hold& c) const {
        ui::Point at = home().dockCentreInWindow();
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
    Outcome operator()(const command::Write& c) const {
        if (!contract::updateSettings({{c.key, c.value}})) return Outcome::failure("cannot write the settings file");
        return Outcome::done();
    }
    Outcome operator()(const command::Delete& c) const {
        auto settings = contract::readSettings();
        if (!settings || !settings->erase(c.key)) return Outcome::done();
        if (!contract::replaceSettings(*settings)) return Outcome::failure("cannot write the settings file");
        return Outcome::done();
    }
    Outcome operator()(const command::RemoveSettings&) const {
        return removeIfPresent(contract::settingsFilePath());
    }
    Outcome operator()(const command::RemoveMarker&) const { return removeIfPresent(kFirstRunMarkerPath); }
    Outcome operator()(const command::Post& c) const {
        foundation::systemNotificationCenter().post(c.name);
        foundation::drainSystemNotifications();
        return Outcome::done();
    }
    Outcome operator()(const command::Advance& c) const {
        advanceClock(c.seconds, session.homeScreen());
        return Outcome::done();
    }
    Outcome operator()(const command::Alert& c) const {
        auto visible = ui::AlertView::visibleAlerts();
        if (visible.empty()) return Outcome::badArgument("no alert is showing");
        auto& alert = *visible.back();
        std::string titles;
        for (std::int64_t i = 0; i < alert.numberOfButtons(); ++i) {
            if (alert.buttonTitleAtIndex(i) == c.buttonTitle) {
                alert.dismissWithButtonIndex(i);
                return Outcome::done();
            }
            titles += (i ? ", \"" : "\"") + alert.buttonTitleAtIndex(i) + "\"";
        }
        return Outcome::badArgument("the alert \"" + alert.title() + "\" has no button \"" + c.buttonTitle +
                                    "\" (its buttons: " + titles + ")");
    }
    Outcome operator()(const command::MemoryWarning&) const {
        board().memoryWarning();
        return Outcome::done();
    }
    template <class Fact>
        requires std::is_same_v<Fact, command::DeviceModel> || std::is_same_v<Fact, command::DeviceIdiom> ||
                 std::is_same_v<Fact, command::DeviceVersion>
    Outcome operator()(const Fact& c) const {
        if (session.isBooted()) return Outcome::badArgument("device facts can change only before the home screen boots");
        applyDeviceFact(Command(c), foundation::deviceFacts());
        return Outcome::done();
    }
    Outcome operator()(const command::Dump&) const {
        std::string problem;
        auto state = session.dump(problem);
        if (!state) return Outcome::failure(problem);
        out << state->dump(0) << std::endl;
        return Outcome::done();
    }

    Outcome operator()(const command::Snapshot& c) const {
        const ui::Window& window = *board().window();
        double now = foundation::RunLoop::main().now();
        auto image = render::renderToImage(window, now);
        if (image) {
            if (auto alert = AlertOverlay::alertToDraw(window)) {
                render::Compositor compositor(image->scale());
                AlertOverlay(alert, window.bounds().size).drawOver(image, now, compositor);
            }
        }
        if (!image || !image->writePng(c.hostPath)) return Outcome::failure("cannot write the snapshot " + c.hostPath);
        return Outcome::done();
    }

    // Real time, not the device clock: the notification comes from another
    // process, so only the wall clock bounds the wait.
    Outcome operator()(const command::WaitFor& c) const {
        session.watchNotification(c.name);
        std::int64_t& unclaimed = session.unclaimedDeliveries_[c.name];
        using Clock = std::chrono::steady_clock;
        const auto deadline = Clock::now() + std::chrono::duration<double>(c.seconds);
        while (unclaimed == 0) {
            double left = std::chrono::duration<double>(deadline - Clock::now()).count();
            if (left <= 0) {
                std::string why = foundation::systemCenterUsesBus()
                                      ? ""
                                      : " (no session bus is reachable, so only this process's own posts arrive)";
                return Outcome::failure("no \"" + c.name + "\" notification arrived within " +
                                        formatSeconds(c.seconds) + " seconds" + why);
            }
            foundation::RunLoop::main().runOnce(std::min(left, 0.05));
        }
        --unclaimed;
        return Outcome::done();
    }

    static std::string formatSeconds(double seconds) {
        std::ostringstream text;
        text << seconds;
        return text.str();
    }

    static Outcome removeIfPresent(const std::string& devicePath) {
        if (foundation::deviceFileExists(devicePath) && !foundation::removeDeviceFile(devicePath))
            return Outcome::failure("cannot remove " + devicePath);
        return Outcome::done();
    }
};

DeviceSession::~DeviceSession() {
    for (auto token : watchTokens_) foundation::systemNotificationCenter().removeObserver(token);
}

void DeviceSession::watchNotification(const std::string& name) {
    if (unclaimedDeliveries_.contains(name)) return;
    unclaimedDeliveries_[name] = 0;
    watchTokens_.push_back(foundation::systemNotificationCenter().addObserver(
        name, [this](const std::string& delivered) { ++unclaimedDeliveries_[delivered]; }));
}

Outcome DeviceSession::execute(const Command& command, std::ostream& out) {
    if (needsHomeScreen(command) && !isBooted())
        return Outcome::badArgument(std::string(commandName(command)) + " needs a running home screen: boot first");
    Outcome outcome = std::visit(CommandExecutor{*this, out}, command);
    outcome.message = shortMessage(std::move(outcome.message));  // it may echo a huge argument
    foundation::RunLoop::main().runOnce(0);  // work the command posted to the main thread
    if (homeScreen_) homeScreen_->layoutPass();
    return outcome;
}

}  // namespace device
