/*
 * Connects applications to the icons, icon model and icon controller that runtime callers use. The
 * model holds one icon per visible application, keyed by bundle identifier, and the controller
 * shares that model with its icon view map. A launch goes from an icon view to its application and
 * on to the launcher given at construction. The registration functions put runtime messages in
 * front of these methods, turning absent arguments into null or defaults and picking method names
 * by system version.
 */
#include "device/springboard/Icons.h"

#include "device/springboard/IconView.h"
#include "device/springboard/SystemVersion.h"

namespace springboard {

// Copies the controller's list as it stands now; an application added to the controller later
// needs its own addIcon call.
IconModel::IconModel(const ApplicationController& controller) {
    for (const auto& app : controller.applications()) addIcon(app);
}

void IconModel::addIcon(const Application::Ptr& app) {
    // An identifier already in the map gets a new icon object in place of the old one, so a caller
    // holding the earlier pointer no longer has the model's icon.
    if (!app->isHidden()) icons_[app->bundleIdentifier()] = std::make_shared<ApplicationIcon>(app);
}

// Gives null for an unknown identifier and for a hidden application, which addIcon left out.
ApplicationIcon::Ptr IconModel::iconForIdentifier(const std::string& bundleIdentifier) const {
    auto it = icons_.find(bundleIdentifier);
    return it == icons_.end() ? nullptr : it->second;
}

// The map is built from the member model_, because the parameter has been moved from by then. This
// depends on model_ being declared before map_ in the class, as members initialise in declaration
// order.
IconController::IconController(IconModel::Ptr model, Launcher launcher)
    : model_(std::move(model)), map_(std::make_shared<IconViewMap>(model_)), launcher_(std::move(launcher)) {}

void IconController::launchFromIconView(const IconView& view) {
    // The launcher must hold a callable: invoking an empty std::function throws.
    if (auto app = view.application()) launcher_(app);
}

namespace {

// The cast is unchecked, so self has to be an ApplicationIcon, such as the one alloc makes.
ApplicationIcon& icon(const runtime::ObjectPtr& self) { return static_cast<ApplicationIcon&>(*self); }

runtime::Value imageValue(const ui::Image::Ptr& image) { return runtime::Value(image); }

void registerApplicationIcon() {
    auto& cls = runtime::registerClass("SBApplicationIcon");
    // The new icon has no application until initWithApplication: sets one; meanwhile its badge
    // value is 0 and its image methods answer nil.
    cls.addClassMethod("alloc", [](const runtime::ObjectPtr&, const runtime::Args&) {
        return runtime::Value(std::make_shared<ApplicationIcon>());
    });
    cls.addInstanceMethod("initWithApplication:", [](const runtime::ObjectPtr& self, const runtime::Args& args) {
        icon(self).setApplication(args.empty() ? nullptr : args[0].as<Application>());
        return runtime::Value(self);
    });
    cls.addInstanceMethod("badgeValue", [](const runtime::ObjectPtr& self, const runtime::Args&) {
        return runtime::Value(icon(self).badgeValue());
    });
    if (systemBelow("4.0")) {
        cls.addInstanceMethod("smallIcon", [](const runtime::ObjectPtr& self, const runtime::Args&) {
            auto app = icon(self).application();
            return imageValue(app ? app->smallIconImage() : nullptr);
        });
        cls.addInstanceMethod("icon", [](const runtime::ObjectPtr& self, const runtime::Args&) {
            auto app = icon(self).application();
            return imageValue(app ? app->iconImage() : nullptr);
        });
    } else {
        // Format 0 is the small (settings-sized) image; every other format the large one.
        cls.addInstanceMethod("getIconImage:", [](const runtime::ObjectPtr& self, const runtime::Args& args) {
            auto app = icon(self).application();
            if (!app) return runtime::Value();
            // A call without an argument gets the large image.
            bool small = !args.empty() && args[0].asInt() == 0;
            return imageValue(small ? app->smallIconImage() : app->iconImage());
        });
    }
}

void registerIconModel() {
    auto& cls = runtime::registerClass("SBIconModel");
    // One lookup serves each of the version-dependent names below. A missing argument or one that
    // is not a string answers nil, as does an identifier without an icon.
    auto lookUp = [](const runtime::ObjectPtr& self, const runtime::Args& args) {
        const std::string* identifier = args.empty() ? nullptr : args[0].string();
        if (!identifier) return runtime::Value();
        return runtime::Value(static_cast<IconModel&>(*self).iconForIdentifier(*identifier));
    };
    // The first matching branch wins: version 7.0 is not below 6.0 but is below 8.0, so it gets
    // the two middle names and neither of the others.
    if (systemBelow("6.0")) {
        cls.addInstanceMethod("iconForDisplayIdentifier:", lookUp);
    } else if (systemBelow("8.0")) {
        cls.addInstanceMethod("expectedIconForDisplayIdentifier:", lookUp);
        cls.addInstanceMethod("applicationIconForDisplayIdentifier:", lookUp);
    } else {
        cls.addInstanceMethod("applicationIconForBundleIdentifier:", lookUp);
    }
    runtime::registerClass("SBIconViewMap").addInstanceMethod(
        "iconModel", [](const runtime::ObjectPtr& self, const runtime::Args&) {
            return runtime::Value(static_cast<IconViewMap&>(*self).model());
        });
}

void registerIconController(std::function<IconController::Ptr()> controller) {
    auto& cls = runtime::registerClass("SBIconController");
    // The provider is captured by copy and asked on each call, so the classes can be registered
    // before the controller exists.
    cls.addClassMethod("sharedInstance", [controller](const runtime::ObjectPtr&, const runtime::Args&) {
        return runtime::Value(controller());
    });
    cls.addInstanceMethod("model", [](const runtime::ObjectPtr& self, const runtime::Args&) {
        return runtime::Value(static_cast<IconController&>(*self).model());
    });
    cls.addInstanceMethod("homescreenIconViewMap", [](const runtime::ObjectPtr& self, const runtime::Args&) {
        return runtime::Value(static_cast<IconController&>(*self).iconViewMap());
    });
    cls.addInstanceMethod("_launchFromIconView:", [](const runtime::ObjectPtr& self, const runtime::Args& args) {
        // An argument that yields no icon view launches nothing, and the caller gets nil either
        // way.
        if (auto view = args.empty() ? nullptr : args[0].as<IconView>())
            static_cast<IconController&>(*self).launchFromIconView(*view);
        return runtime::Value();
    });
}

}  // namespace

void registerIconClasses(std::function<IconController::Ptr()> controller) {
    registerApplicationIcon();
    registerIconModel();
    registerIconController(std::move(controller));
}

}  // namespace springboard
