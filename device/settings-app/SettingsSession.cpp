/*
 * Executes scenario commands against the Settings application. A command enters through execute,
 * which refuses it if it needs an application that has not been booted, and is then dispatched by
 * type to an overload of SettingsExecutor. The overloads for rows and buttons find the view on the
 * page, scroll it into view where needed and send touches at window coordinates. After a command
 * the pending notifications are delivered and the pages laid out, so the next command meets a
 * settled screen; a dump does this beforehand instead.
 */
#include "device/settings-app/SettingsSession.h"

#include "device/apps/AppDirectory.h"
#include "device/apps/StockApps.h"
#include "device/settings-app/CarouselPageCommands.h"
#include "device/settings-app/EditorCommands.h"
#include "device/settings-app/TutorialCommands.h"
#include "device/window/AlertOverlay.h"
#include "contract/SettingsFile.h"
#include "platform/foundation/DeviceFacts.h"
#include "platform/foundation/DeviceFiles.h"
#include "platform/foundation/RunLoop.h"
#include "platform/render/Compositor.h"
#include "platform/ui/Button.h"
#include "platform/ui/Switch.h"


namespace device::settingsapp {
namespace {

// How long the finger stays down in a tap: three display frames, so that frames pass between the
// press and the release.
constexpr double kTapDuration = 3 * kDisplayFrame;

// Words the refusal in the form the user wrote the row: the pair 1, 2 gives "no row 1:2 on the
// page", a title is quoted.
std::string describe(const RowRef& row) {
    if (auto title = std::get_if<std::string>(&row)) return "no row \"" + *title + "\" on the page";
    const auto& path = std::get<ui::IndexPath>(row);
    return "no row " + std::to_string(path.section) + ":" + std::to_string(path.row) + " on the page";
}

// The first view of type V in the subtree (itself included), depth first,
// that passes `accept`; null when none does.
template <class V, class Accept>
V* findView(ui::View& root, const Accept& accept) {
    // The pointer is tested before accept is called, so accept sees only views of type V. The view
    // itself is tried before its children.
    if (auto* v = dynamic_cast<V*>(&root); v && accept(*v)) return v;
    for (const auto& child : root.subviews()) {
        if (V* found = findView<V>(*child, accept)) return found;
    }
    return nullptr;
}

// A view counts as shown only if it and all its ancestors are neither hidden nor fully
// transparent. Its position is not considered, so a view scrolled off the screen still passes.
bool isShown(const ui::View& view) {
    for (const ui::View* v = &view; v; v = v->superview()) {
        if (v->isHidden() || v->alpha() <= 0) return false;
    }
    return true;
}

}  // namespace

// The visitor for one command, created by execute for the length of a single std::visit. It holds
// references only, and reaches the session's private members as its friend. A command type that no
// overload accepts is a compile error.
struct SettingsExecutor {
    SettingsSession& session;
    std::ostream& out;

    // Dereferences without a check: it relies on execute having refused commands that need an
    // application before one is booted. Overloads that may run earlier must test isBooted
    // themselves.
    SettingsApplication& app() const { return *session.app_; }

    // Passes a layout pass as the callback to the display clock, so the pages are laid out as time
    // moves on.
    void advance(double seconds) const {
        advanceDisplay(seconds, [this] { app().layoutPass(); });
    }

    // Time has to pass between the two phases, or the touch would begin and end at the same
    // instant.
    void tapAt(ui::Point inWindow) const {
        app().touch(ui::TouchPhase::Began, inWindow);
        advance(kTapDuration);
        app().touch(ui::TouchPhase::Ended, inWindow);
    }

    // The centre is taken in the view's own coordinates and converted with a null target, which
    // yields the window coordinates that tapAt expects.
    void tapView(const ui::View& view) const {
        tapAt(view.convertPointToView(view.bounds().center(), nullptr));
    }

    // The top page's table, or why there is none.
    std::variant<ui::TableView*, Outcome> topTable() const {
        ui::ViewController* page = app().topPage();
        if (!page) return Outcome::badArgument("no page is open: open first");
        auto* table = findView<ui::TableView>(*page->view(), [](const ui::TableView&) { return true; });
        if (!table) return Outcome::badArgument("the page \"" + page->navigationTitle() + "\" shows no rows");
        return table;
    }

    // The index path of the row, scrolled into view as a user would before
    // touching it, or why there is none.
    std::variant<ui::IndexPath, Outcome> rowInView(ui::TableView& table, const RowRef& row) const {
        std::optional<ui::IndexPath> found;
        if (auto path = std::get_if<ui::IndexPath>(&row)) {
            // The section is checked first, so the row count is not asked for a section beyond the
            // last. With two sections, 2:0 is refused, as numbering starts at 0.
            if (path->section < table.numberOfSections() && path->row < table.numberOfRowsInSection(path->section))
                found = *path;
        } else {
            found = rowTitled(table, std::get<std::string>(row));
        }
        if (!found) return Outcome::badArgument(describe(row));
        // Both ways of naming a row end here, so on success the row is in view and its coordinates
        // can be converted for a touch.
        scrollIntoView(table, table.rectForRowAtIndexPath(*found));
        return *found;
    }

    // The first row whose cell shows the title (each row brought into view to be read).
    std::optional<ui::IndexPath> rowTitled(ui::TableView& table, const std::string& title) const {
        // Kept so that a search without a match puts the table back where it was. On a match the
        // table stays scrolled to the row found.
        ui::Point start = table.contentOffset();
        for (std::int64_t s = 0; s < table.numberOfSections(); ++s) {
            for (std::int64_t r = 0; r < table.numberOfRowsInSection(s); ++r) {
                ui::IndexPath path{s, r};
                scrollIntoView(table, table.rectForRowAtIndexPath(path));
                // The cell can be null, so it is tested before its label is read. Rows are visited
                // by section, then by row, so of two equal titles the upper one wins.
                ui::TableViewCell* cell = table.cellForRowAtIndexPath(path);
                if (cell && cell->textLabel().text() == title) return path;
            }
        }
        table.setContentOffset(start);
        app().layoutPass();
        return std::nullopt;
    }

    // The layout pass must follow the scroll, so that cells and positions read afterwards match
    // the new offset.
    void scrollIntoView(ui::TableView& table, const ui::Rect& row) const {
        table.scrollRectToVisible(row);
        app().layoutPass();
    }

    // The stock applications are installed before the application is booted. When booting fails,
    // app_ stays null, so the session still counts as not booted and a later boot may try again.
    Outcome operator()(const command::Boot&) const {
        if (session.isBooted()) return Outcome::badArgument("the Settings application is already running");
        std::string problem;
        if (!installStockAppsIfMissing(problem)) return Outcome::failure(problem);
        session.app_ = SettingsApplication::boot(session.builtBundle_, problem);
        if (!session.app_) return Outcome::failure(problem);
        return Outcome::done();
    }
    Outcome operator()(const command::Open&) const {
        std::string problem;
        if (!app().open(problem)) return Outcome::failure(problem);
        return Outcome::done();
    }
    Outcome operator()(const command::Tap& c) const {
        auto table = topTable();
        if (auto failed = std::get_if<Outcome>(&table)) return *failed;
        auto* t = std::get<ui::TableView*>(table);
        auto row = rowInView(*t, c.row);
        if (auto failed = std::get_if<Outcome>(&row)) return *failed;
        // The rectangle is converted to window coordinates only after rowInView has scrolled;
        // converting earlier would aim the tap at the row's old place.
        ui::Rect rect = t->rectForRowAtIndexPath(std::get<ui::IndexPath>(row));
        tapAt(t->convertPointToView(rect.center(), nullptr));
        return Outcome::done();
    }
    Outcome operator()(const command::Back&) const {
        ui::NavigationController* navigation = app().navigation();
        if (!navigation) return Outcome::badArgument("no page is open");
        // The root page has no page below it to return to, so the whole stack is closed. With two
        // or more pages the bar's back button is tapped instead.
        if (navigation->viewControllers().size() == 1) {
            app().closePages();  // back from the product's root page to the Settings list
            return Outcome::done();
        }
        tapView(navigation->navigationBar().backButton());
        return Outcome::done();
    }
    Outcome operator()(const command::SwitchRow& c) const {
        auto table = topTable();
        if (auto failed = std::get_if<Outcome>(&table)) return *failed;
        auto* t = std::get<ui::TableView*>(table);
        auto row = rowInView(*t, c.row);
        if (auto failed = std::get_if<Outcome>(&row)) return *failed;
        ui::TableViewCell* cell = t->cellForRowAtIndexPath(std::get<ui::IndexPath>(row));
        auto* control = cell ? findView<ui::Switch>(*cell, [](const ui::Switch&) { return true; }) : nullptr;
        if (!control) return Outcome::badArgument("the row has no switch");
        // The command states the wanted position, not a toggle: a switch already on is left
        // untouched by "on", and the command still succeeds.
        if (control->isOn() != c.on) tapView(*control);
        return Outcome::done();
    }
    Outcome operator()(const command::ButtonTap& c) const {
        ui::ViewController* shown = app().visibleController();
        if (!shown) return Outcome::badArgument("no page is open: open first");
        // Searches the visible controller, not the top page as the row commands do. Hidden buttons
        // are skipped, so a hidden one with the same title does not shadow the one on display.
        auto* button = findView<ui::Button>(*shown->view(), [&](const ui::Button& b) {
            return b.currentTitle() == c.title && isShown(b);
        });
        if (!button) return Outcome::badArgument("no button \"" + c.title + "\" is showing");
        tapView(*button);
        return Outcome::done();
    }
    Outcome operator()(const command::NavRight&) const {
        ui::NavigationController* navigation = app().navigation();
        // A missing navigation controller and a missing right view both end as null here and get
        // the same refusal.
        ui::View* right = navigation ? navigation->navigationBar().rightView() : nullptr;
        if (!right) return Outcome::badArgument("the navigation bar has no right item");
        tapView(*right);
        return Outcome::done();
    }
    Outcome operator()(const command::Alert& c) const { return answerAlert(c.buttonTitle); }
    Outcome operator()(const command::Mail& c) const {
        // The cast gives null both when no controller is visible and when it is of another type,
        // so a single test covers both. Share below works the same way.
        auto* composer = dynamic_cast<ui::MailComposeViewController*>(app().visibleController());
        if (!composer) return Outcome::badArgument("no mail composer is showing");
        composer->finish(c.result);
        return Outcome::done();
    }
    Outcome operator()(const command::Share& c) const {
        auto* sheet = dynamic_cast<ui::ComposeViewController*>(app().visibleController());
        if (!sheet) return Outcome::badArgument("no share sheet is showing");
        sheet->finish(c.result);
        return Outcome::done();
    }
    Outcome operator()(const command::DeviceMail& c) const {
        // Changes the process-wide device facts directly, without touching the application, which
        // is why it may come before boot.
        foundation::deviceFacts().canSendMail = c.canSend;
        return Outcome::done();
    }
    Outcome operator()(const command::DeviceTwitter& c) const {
        foundation::deviceFacts().hasTwitterAccount = c.hasAccount;
        return Outcome::done();
    }
    Outcome operator()(const command::Install& c) const {
        std::string problem;
        // The stock applications come first because this command may run before any boot. If that
        // step fails, the second is not attempted and problem keeps the first reason.
        if (!installStockAppsIfMissing(problem) || !installApp(appToInstall(c.bundleIdentifier, c.displayName), problem))
            return Outcome::failure(problem);
        return Outcome::done();
    }
    Outcome operator()(const command::Uninstall& c) const {
        auto installed = findInstalledApp(c.bundleIdentifier);
        if (!installed) return Outcome::badArgument("no application \"" + c.bundleIdentifier + "\" is installed");
        if (!removeAppBundle(*installed)) return Outcome::failure("cannot remove " + installed->location);
        return Outcome::done();
    }
    Outcome operator()(const command::Put& c) const {
        foundation::DeviceReadProblem problem{};
        auto bytes = foundation::readHostFile(c.hostFile, &problem);
        // Tested ahead of the missing bytes, so that an oversized file is reported with its limit
        // and not as unreadable.
        if (problem == foundation::DeviceReadProblem::tooLarge)
            return Outcome::badArgument("the host file " + c.hostFile + " is larger than the " +
                                        std::to_string(foundation::kMaxDeviceFileBytes) + " bytes a device file may hold");
        if (!bytes) return Outcome::badArgument("cannot read the host file " + c.hostFile);
        if (!foundation::replaceDeviceFile(c.devicePath, *bytes)) return Outcome::failure("cannot write " + c.devicePath);
        return Outcome::done();
    }
    Outcome operator()(const command::Write& c) const { return writeSetting(c.key, c.value); }
    Outcome operator()(const command::Delete& c) const { return deleteSetting(c.key); }
    Outcome operator()(const command::RemoveSettings&) const {
        return removeDeviceFileIfPresent(contract::settingsFilePath());
    }
    Outcome operator()(const command::RemoveMarker&) const { return removeDeviceFileIfPresent(kFirstRunMarkerPath); }
    Outcome operator()(const command::CreateMarker&) const {
        // The marker is written with no content.
        if (!foundation::replaceDeviceFile(kFirstRunMarkerPath, ""))
            return Outcome::failure(std::string("cannot write ") + kFirstRunMarkerPath);
        return Outcome::done();
    }
    Outcome operator()(const command::Post& c) const { return postSystemNotification(c.name); }
    Outcome operator()(const command::Advance& c) const {
        // With an application the display is advanced, which includes layout passes. Before boot
        // there is nothing to lay out, so only the run loop's clock moves.
        if (session.isBooted()) {
            advance(c.seconds);
        } else {
            foundation::RunLoop::main().advanceBy(c.seconds);
        }
        return Outcome::done();
    }
    Outcome operator()(const command::WaitFor& c) const { return session.waits_.waitFor(c.name, c.seconds); }
    Outcome operator()(const command::Snapshot& c) const {
        const ui::Window& window = app().window();
        // One reading of the clock serves both the pages and the alert, so the two are drawn for
        // the same moment.
        double now = foundation::RunLoop::main().now();
        auto image = render::renderToImage(window, now);
        if (image) {
            // The alert is not part of the rendered window and is drawn over the finished image,
            // at that image's scale. If rendering gave no image this is skipped and the failure is
            // reported below.
            if (auto alert = AlertOverlay::alertToDraw(window)) {
                render::Compositor compositor(image->scale());
                AlertOverlay(alert, window.bounds().size).drawOver(image, now, compositor);
            }
        }
        if (!image || !image->writePng(c.hostPath)) return Outcome::failure("cannot write the snapshot " + c.hostPath);
        return Outcome::done();
    }
    // The constrained templates pass whole groups of commands on to their own functions. Each
    // concept has to accept only its own types, or the overloads would become ambiguous.
    template <CarouselPageCommand C>
    Outcome operator()(const C& c) const { return runCarouselPageCommand(app(), c); }
    template <EditorCommand C>
    Outcome operator()(const C& c) const { return runEditorCommand(app(), c); }
    template <TutorialCommand C>
    Outcome operator()(const C& c) const { return runTutorialCommand(app(), c); }
    Outcome operator()(const command::Dump& c) const {
        if (c.statusOnly) {
            // std::endl also flushes, so a reader waiting on the other end of a pipe gets the line
            // at once.
            out << "{\"resprings\":" << (session.app_ ? session.app_->services().resprings() : 0) << "}" << std::endl;
            return Outcome::done();
        }
        std::string problem;
        // The state is built completely before anything is written, so a failed dump leaves no
        // partial line in the output.
        auto state = session.dump(problem);
        if (!state) return Outcome::failure(problem);
        out << *state << std::endl;
        return Outcome::done();
    }
};

namespace {

// Commands that act on the running application's interface.
bool needsApplication(const Command& c) {
    // Lists the commands that work without an application; a command type not named here is taken
    // to need one. A new command that must run before boot therefore has to be added, and its
    // overload must not call app().
    return !(std::holds_alternative<command::Boot>(c) || std::holds_alternative<command::DeviceMail>(c) ||
             std::holds_alternative<command::DeviceTwitter>(c) || std::holds_alternative<command::Install>(c) ||
             std::holds_alternative<command::Uninstall>(c) || std::holds_alternative<command::Put>(c) ||
             std::holds_alternative<command::Write>(c) || std::holds_alternative<command::Delete>(c) ||
             std::holds_alternative<command::RemoveSettings>(c) || std::holds_alternative<command::RemoveMarker>(c) ||
             std::holds_alternative<command::CreateMarker>(c) || std::holds_alternative<command::Post>(c) ||
             std::holds_alternative<command::Advance>(c) || std::holds_alternative<command::WaitFor>(c));
}

}  // namespace

Outcome SettingsSession::execute(const Command& command, std::ostream& out) {
    if (needsApplication(command) && !isBooted())
        return Outcome::badArgument("the Settings application is not running: boot first");
    // A dump is written once the line before it has ended, and nothing is
    // served after it, so what it shows is final for whoever reads it.
    const bool isDump = std::holds_alternative<command::Dump>(command);
    if (isDump) endLine();
    Outcome outcome = std::visit(SettingsExecutor{*this, out}, command);
    // Runs after failed commands too, so whatever a command set off before it failed is still
    // delivered.
    if (!isDump) endLine();
    return outcome;
}

void SettingsSession::endLine() {
    // Delivery comes before layout, so that changes made by notification handlers are in the pages
    // when they are laid out. Before boot the notifications are delivered all the same.
    foundation::deliverPendingNotifications();
    if (app_) app_->layoutPass();
}

}  // namespace device::settingsapp
