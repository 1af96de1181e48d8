/*
 * Keeps the home screen's applications and exposes them to the runtime as SBApplication and
 * SBApplicationController. The controller builds its list from a HomeScreenSource, which also
 * supplies artwork and carries out removals. Each application holds its badge, its cached icons
 * and weak references to the views that show it, so a new badge or a removal reaches those views.
 * The registered methods are thin wrappers that cast the receiver and call the C++ members.
 */
#include "device/springboard/Application.h"

#include "device/springboard/IconView.h"
#include "device/springboard/SystemVersion.h"

#include <algorithm>
#include <charconv>

namespace springboard {

// Reads a text badge by its leading digits: "12" gives 12, "3 new" gives 3. Text without leading
// digits, or with a number too large for 64 bits, leaves n at 0, because from_chars does not write
// to it on failure.
std::int64_t Application::badgeCount() const {
    if (const std::string* text = badge_.string()) {
        std::int64_t n = 0;
        std::from_chars(text->data(), text->data() + text->size(), n);
        return n;
    }
    return badge_.asInt();
}

// Text is returned unchanged, so "3 new" stays whole here while badgeCount reduces it to 3.
std::string Application::badgeText() const {
    if (const std::string* text = badge_.string()) return *text;
    return std::to_string(badge_.asInt());
}

void Application::storeBadge(runtime::Value badge) {
    // The value must be stored before the views are refreshed, so that a view reading the badge
    // back gets the new one.
    badge_ = std::move(badge);
    for (const auto& view : liveIconViews()) view->refreshBadge();
}

// The artwork is fetched on first use and kept. A null result is not remembered as such, so the
// next call asks the source again.
ui::Image::Ptr Application::iconImage() {
    if (!iconImage_) iconImage_ = source_.artwork(info_, IconSize::Large);
    return iconImage_;
}

ui::Image::Ptr Application::smallIconImage() {
    if (!smallIconImage_) smallIconImage_ = source_.artwork(info_, IconSize::Small);
    return smallIconImage_;
}

void Application::addIconView(const std::shared_ptr<IconView>& view) {
    // Views come and go as the dock scrolls: forget the gone ones, or the list grows without end.
    std::erase_if(iconViews_, [](const std::weak_ptr<IconView>& v) { return v.expired(); });
    // Adding a view that is already known changes nothing, so no view is refreshed twice for one
    // badge.
    for (const auto& known : iconViews_)
        if (known.lock() == view) return;
    iconViews_.push_back(view);
}

// Prunes the expired entries, then returns owning pointers. These keep the views alive while the
// caller walks the list, even if a step such as removal from the superview drops another owner.
std::vector<std::shared_ptr<IconView>> Application::liveIconViews() {
    std::erase_if(iconViews_, [](const std::weak_ptr<IconView>& v) { return v.expired(); });
    std::vector<std::shared_ptr<IconView>> live;
    for (const auto& weak : iconViews_) live.push_back(weak.lock());
    return live;
}

ApplicationController::ApplicationController(std::shared_ptr<HomeScreenSource> source) : source_(std::move(source)) {
    // The listing is held in a local so that the applications being iterated stay alive through
    // the loop. Each Application is given the source by reference, which the controller's shared
    // pointer keeps alive.
    const auto listing = source_->listing();
    for (const auto& info : listing->applications()) apps_.push_back(std::make_shared<Application>(info, *source_));
}

// An identifier already present returns the existing object and ignores the new info, so
// identifiers added this way stay unique.
Application::Ptr ApplicationController::addApplication(device::InstalledApp info) {
    if (auto known = applicationWithBundleIdentifier(info.bundleIdentifier)) return known;
    return apps_.emplace_back(std::make_shared<Application>(info, *source_));
}

Application::Ptr ApplicationController::applicationWithBundleIdentifier(const std::string& identifier) const {
    auto it = std::find_if(apps_.begin(), apps_.end(),
                           [&](const Application::Ptr& app) { return app->bundleIdentifier() == identifier; });
    // An unknown identifier gives null, which addApplication relies on to tell new applications
    // from known ones.
    return it == apps_.end() ? nullptr : *it;
}

// An application not in the list is ignored, so removing it twice has no second effect. It leaves
// the list before the source, the views and the callback are dealt with, so onRemoved_ runs when
// lookups no longer find it.
void ApplicationController::removeApplication(const Application::Ptr& app) {
    auto it = std::find(apps_.begin(), apps_.end(), app);
    if (it == apps_.end()) return;
    apps_.erase(it);
    source_->remove(app->info());
    for (const auto& view : app->liveIconViews()) view->removeFromSuperview();
    if (onRemoved_) onRemoved_(app);
}

namespace {

// These casts are unchecked: they hold only while the methods using them are registered on the
// class that matches the C++ type.
Application& application(const runtime::ObjectPtr& self) { return static_cast<Application&>(*self); }
ApplicationController& controllerOf(const runtime::ObjectPtr& self) { return static_cast<ApplicationController&>(*self); }

// A missing argument or one that is not a string yields an empty value instead of an error. It
// serves both lookup selectors.
runtime::Value lookUp(const runtime::ObjectPtr& self, const runtime::Args& args) {
    const std::string* identifier = args.empty() ? nullptr : args[0].string();
    return identifier ? runtime::Value(controllerOf(self).applicationWithBundleIdentifier(*identifier)) : runtime::Value();
}

void registerApplication() {
    auto& cls = runtime::registerClass("SBApplication");
    cls.addInstanceMethod("bundleIdentifier", [](const runtime::ObjectPtr& self, const runtime::Args&) {
        return runtime::Value(application(self).bundleIdentifier());
    });
    // The system version is consulted once, at registration; from 8.0 on the selector does not
    // exist on the class at all.
    if (systemBelow("8.0")) {
        cls.addInstanceMethod("displayIdentifier", [](const runtime::ObjectPtr& self, const runtime::Args&) {
            return runtime::Value(application(self).bundleIdentifier());
        });
    }
    cls.addInstanceMethod("displayName", [](const runtime::ObjectPtr& self, const runtime::Args&) {
        return runtime::Value(application(self).displayName());
    });
    cls.addInstanceMethod("pathForIcon", [](const runtime::ObjectPtr& self, const runtime::Args&) {
        return runtime::Value(application(self).iconPath(IconSize::Large));
    });
    cls.addInstanceMethod("pathForSmallIcon", [](const runtime::ObjectPtr& self, const runtime::Args&) {
        return runtime::Value(application(self).iconPath(IconSize::Small));
    });
    cls.addInstanceMethod("setBadge:", [](const runtime::ObjectPtr& self, const runtime::Args& args) {
        // Called without an argument, this stores an empty value as the badge.
        application(self).storeBadge(args.empty() ? runtime::Value() : args[0]);
        return runtime::Value();
    });
}

void registerController(std::function<ApplicationController::Ptr()> controller) {
    auto& cls = runtime::registerClass("SBApplicationController");
    // The function is called at each message, not at registration, so the classes can be
    // registered before a controller exists. Both class methods share it, so sharedInstance
    // creates nothing of its own.
    auto shared = [controller](const runtime::ObjectPtr&, const runtime::Args&) { return runtime::Value(controller()); };
    cls.addClassMethod("sharedInstanceIfExists", shared);
    cls.addClassMethod("sharedInstance", shared);
    cls.addInstanceMethod("allApplications", [](const runtime::ObjectPtr& self, const runtime::Args&) {
        runtime::Value::List list;
        for (const auto& app : controllerOf(self).applications()) list.emplace_back(app);
        return runtime::Value(std::move(list));
    });
    cls.addInstanceMethod("applicationWithBundleIdentifier:", lookUp);
    if (systemBelow("8.0")) cls.addInstanceMethod("applicationWithDisplayIdentifier:", lookUp);
    cls.addInstanceMethod("uninstallApplication:", [](const runtime::ObjectPtr& self, const runtime::Args& args) {
        // A missing argument, or one that is not an Application, gives null and the call does
        // nothing.
        if (auto app = args.empty() ? nullptr : args[0].as<Application>()) controllerOf(self).removeApplication(app);
        return runtime::Value();
    });
}

}  // namespace

void registerApplicationClasses(std::function<ApplicationController::Ptr()> controller) {
    registerApplication();
    registerController(std::move(controller));
}

}  // namespace springboard
