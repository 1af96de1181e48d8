/*
 * Builds a home screen from a source of applications and keeps it in step with that source.
 * Objects depend on each other in order: the controller feeds the model, the model feeds the icon
 * controller, and the views need all of these, so loadApplications() must run before buildViews().
 * A tap goes from an icon view through the icon controller to launch(), which asks the source and
 * then tells the workspace. Reports from the source arrive through the listener methods and end in
 * the same objects. Registered host operations find the live instance through one file-level
 * pointer.
 */
#include "device/springboard/SpringBoard.h"

#include "device/springboard/IconView.h"
#include "platform/foundation/DeviceFacts.h"
#include "platform/foundation/Notifications.h"
#include "platform/ui/Gesture.h"
#include "platform/ui/Screen.h"

#include <algorithm>

namespace springboard {
namespace {

// Does not own the home screen. The registered callbacks read it on each call, so they follow a
// replacement instance and answer null when there is none.
SpringBoard* currentSpringBoard = nullptr;

bool padIdiom() { return foundation::deviceFacts().idiom == foundation::InterfaceIdiom::Pad; }

runtime::ObjectPtr currentObject() {
    // shared_from_this() needs an instance already held by a shared_ptr, so this must not be
    // reached while the constructor is still running.
    return currentSpringBoard ? currentSpringBoard->shared_from_this() : nullptr;
}

void registerApplicationObject() {
    auto& app = runtime::registerClass("UIApplication");
    app.addClassMethod("sharedApplication", [](const runtime::ObjectPtr&, const runtime::Args&) {
        return runtime::Value(currentObject());
    });
    app.addInstanceMethod("activeInterfaceOrientation", [](const runtime::ObjectPtr& self, const runtime::Args&) {
        // Answers the reported orientation, which can be 0, not the one the layout uses.
        return runtime::Value(static_cast<SpringBoard&>(*self).interfaceOrientation());
    });
    runtime::registerClass("SpringBoard", "UIApplication");
}

}  // namespace

std::vector<std::string> stockDockIdentifiers(bool pad) {
    if (pad) return {"com.apple.mobilesafari", "com.apple.mobilemail", "com.apple.videos", "com.apple.Music"};
    return {"com.apple.mobilephone", "com.apple.mobilemail", "com.apple.mobilesafari", "com.apple.Music"};
}

SpringBoard::SpringBoard() : SpringBoard(std::make_shared<StockHomeScreenSource>(), std::nullopt) {}

SpringBoard::SpringBoard(std::shared_ptr<HomeScreenSource> source, std::optional<ScreenShape> shape)
    : source_(std::move(source)), shape_(std::move(shape)) {
    // The newest instance takes over as current, even while an older one is still alive.
    currentSpringBoard = this;
    if (shape_) orientation_ = layoutOrientation_ = shape_->orientation;
}

SpringBoard::~SpringBoard() {
    // The source is shared and may outlive this object, so it must drop its pointer to the
    // listener.
    source_->setListener(nullptr);
    // If a newer instance has already taken over, the pointer is no longer ours to clear.
    if (currentSpringBoard == this) currentSpringBoard = nullptr;
}

SpringBoard* SpringBoard::current() { return currentSpringBoard; }

void SpringBoard::registerHostClasses() {
    runtime::registerClass("UIView");
    // Providers are passed instead of objects because the controllers do not exist until
    // loadApplications() and differ for each home screen.
    registerApplicationClasses([] { return currentSpringBoard ? currentSpringBoard->controller_ : nullptr; });
    registerIconClasses([] { return currentSpringBoard ? currentSpringBoard->iconController_ : nullptr; });
    registerIconViewClass();
    registerDockClasses(padIdiom());
    registerRootFolderClasses();
    registerWorkspaceClasses();
    registerApplicationObject();
}

void SpringBoard::loadApplications() {
    controller_ = std::make_shared<ApplicationController>(source_);
    // An uninstall handled by the controller comes back here, so icons and views are dropped in
    // one place whoever asked for the removal.
    controller_->setRemovalListener([this](const Application::Ptr& app) { forgetApplication(app); });
    model_ = std::make_shared<IconModel>(*controller_);
    iconController_ = std::make_shared<IconController>(model_, [this](const Application::Ptr& app) { launch(app); });
    workspace_ = std::make_shared<MainWorkspace>([] { return currentSpringBoard ? currentSpringBoard->controller_ : nullptr; });
}

ui::Size SpringBoard::portraitScreen() const {
    if (shape_) return shape_->portrait;
    return padIdiom() ? kPadScreen : kPhoneScreen;
}

ui::Size SpringBoard::screenSize() const {
    ui::Size portrait = portraitScreen();
    // Follows the layout orientation, so an undetermined one keeps the size. In landscape the
    // sides swap: 375 x 667 becomes 667 x 375.
    return isPortrait(layoutOrientation_) ? portrait : ui::Size{portrait.height, portrait.width};
}

IconView::Ptr SpringBoard::makeHomeScreenIconView(const Application::Ptr& app) {
    auto view = std::make_shared<IconView>();
    view->setFrame({{0, 0}, IconView::kDefaultSize});
    view->setIcon(model_->iconForIdentifier(app->bundleIdentifier()));
    auto tap = std::make_shared<ui::TapGestureRecognizer>();
    // The view holds the recognizer and the recognizer holds this closure, so a strong pointer
    // would form a cycle that keeps the view alive for good.
    std::weak_ptr<IconView> weakView = view;
    tap->addTarget([this, weakView](ui::GestureRecognizer& recognizer) {
        auto tapped = weakView.lock();
        if (tapped && recognizer.state() == ui::GestureState::Ended)
            runtime::send(iconController_, "_launchFromIconView:", {runtime::Value(tapped)});
    });
    view->addGestureRecognizer(tap);
    return view;
}

void SpringBoard::buildViews() {
    ui::Rect screen{{0, 0}, screenSize()};
    ui::Screen::main().setBounds(screen);
    // A dock strip shrinks only the window and the root folder; the main screen's bounds above
    // keep the full size.
    ui::Rect shown = shape_ && shape_->dockStrip ? ui::Rect{{0, 0}, *shape_->dockStrip} : screen;
    window_ = ui::Window::make(shown);
    window_->setBackgroundColor(ui::Color{0.10, 0.16, 0.30, 1});  // the wallpaper
    window_->makeKeyAndVisible();

    auto dockIdentifiers = source_->dockIdentifiers(padIdiom());
    std::vector<IconView::Ptr> dockIcons, pageIcons;
    for (const auto& identifier : dockIdentifiers) {
        // Identifiers that are not installed, or whose application is hidden, are skipped, so the
        // dock can hold fewer icons than the list names.
        auto app = controller_->applicationWithBundleIdentifier(identifier);
        if (app && !app->isHidden()) dockIcons.push_back(makeHomeScreenIconView(app));
    }
    for (const auto& app : controller_->applications()) {
        // Tests the list of dock identifiers, so an application appears in the dock or on the
        // pages but not in both.
        bool inDock = std::find(dockIdentifiers.begin(), dockIdentifiers.end(), app->bundleIdentifier()) != dockIdentifiers.end();
        if (!app->isHidden() && !inDock && showsPages()) pageIcons.push_back(makeHomeScreenIconView(app));
    }
    auto dockList = std::make_shared<DockIconListView>(std::move(dockIcons));
    rootFolderView_ = std::make_shared<RootFolderView>(dockList, std::move(pageIcons));
    rootFolderView_->setDockFillsView(shape_ && shape_->dockStrip);
    rootFolderView_->setFrame(shown);
    rootFolderView_->setInterfaceOrientation(layoutOrientation_);
    window_->addSubview(rootFolderView_);

    // Created by selector so that replaced initialisers run, and the object that init returns is
    // the one used. It shares dockList with the root folder.
    auto dockView = runtime::send(runtime::sendClass("SBDockView", "alloc").object(), "initWithDockListView:forSnapshot:",
                                  {runtime::Value(dockList), runtime::Value(false)});
    rootFolderView_->setDockView(dockView.as<DockView>());
    rootFolderController_ = std::make_shared<RootFolderController>(rootFolderView_);
    // Attached last because the install and removal reports use rootFolderView_, which is null
    // until this method has made it.
    source_->setListener(this);
}

void SpringBoard::postLaunchFinished() { postLocal(foundation::kApplicationDidFinishLaunchingNotification); }

void SpringBoard::layout() { runtime::send(rootFolderView_, "_layoutSubviews"); }

void SpringBoard::rotate(std::int64_t orientation) {
    // Saved before the overwrite because the controller's message carries the orientation being
    // left. Going 1, 0, 3 sends 1 and then 0, while the layout stays at 1 until the 3 arrives.
    std::int64_t from = orientation_;
    orientation_ = orientation;
    // An undetermined orientation (0) reports itself but keeps the layout.
    if (orientation != 0) layoutOrientation_ = orientation;
    ui::Rect screen{{0, 0}, screenSize()};
    ui::Screen::main().setBounds(screen);
    if (!shape_ || !shape_->dockStrip) {
        window_->setFrame(screen);
        rootFolderView_->setFrame(screen);
    }
    rootFolderView_->setInterfaceOrientation(layoutOrientation_);
    runtime::send(rootFolderController_, "didRotateFromInterfaceOrientation:", {runtime::Value(from)});
    postLocal(foundation::kWindowDidRotateNotification);
}

void SpringBoard::memoryWarning() { postLocal(foundation::kApplicationDidReceiveMemoryWarningNotification); }

runtime::ObjectPtr SpringBoard::processFor(const Application::Ptr& app) {
    // Each report gets a fresh object, so a receiver has to match processes by bundle identifier,
    // not by address.
    return std::make_shared<ApplicationProcess>(app->bundleIdentifier());
}

void SpringBoard::launch(const Application::Ptr& app) {
    // Recorded before the source is asked, so launching an application that already runs counts
    // too. The stock source answers false for that one, and the workspace hears nothing.
    launched_.push_back(app->bundleIdentifier());
    if (source_->launch(app->info(), app->isRunning()))
        runtime::send(workspace_, "applicationProcessDidLaunch:", {runtime::Value(processFor(app))});
}

void SpringBoard::applicationInstalled(device::InstalledApp info) {
    if (controller_->applicationWithBundleIdentifier(info.bundleIdentifier)) return;
    auto app = controller_->addApplication(std::move(info));
    // The model needs the icon before a view is made, since makeHomeScreenIconView() looks it up
    // there. A hidden application still gets its icon but no view.
    model_->addIcon(app);
    if (app->isHidden() || !showsPages()) return;
    rootFolderView_->addPageIcon(makeHomeScreenIconView(app));
    layout();
}

void SpringBoard::applicationRemoved(const std::string& identifier) {
    if (auto app = controller_->applicationWithBundleIdentifier(identifier))
        runtime::send(controller_, "uninstallApplication:", {runtime::Value(app)});
}

void SpringBoard::applicationRunningChanged(const std::string& identifier, bool running) {
    auto app = controller_->applicationWithBundleIdentifier(identifier);
    // Drops reports that change nothing, such as a start that launch() has already passed to the
    // workspace.
    if (!app || app->isRunning() == running) return;
    runtime::send(workspace_, running ? "applicationProcessDidLaunch:" : "applicationProcessDidExit:withContext:",
                  running ? runtime::Args{runtime::Value(processFor(app))}
                          : runtime::Args{runtime::Value(processFor(app)), runtime::Value()});
}

void SpringBoard::applicationBadgeChanged(const std::string& identifier, runtime::Value badge) {
    if (auto app = controller_->applicationWithBundleIdentifier(identifier))
        runtime::send(app, "setBadge:", {std::move(badge)});
}

void SpringBoard::forgetApplication(const Application::Ptr& app) {
    model_->removeIcon(app->bundleIdentifier());
    for (const auto& view : app->liveIconViews()) rootFolderView_->removeIcon(view.get());
    layout();
}

void SpringBoard::postLocal(const char* name) {
    // Recorded before posting, so an observer that reads postedNotifications() finds this one
    // already in it.
    posted_.emplace_back(name);
    foundation::localNotificationCenter().post(name);
}

}  // namespace springboard
