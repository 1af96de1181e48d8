// Application icons, the icon model and the icon controller of the home screen.
#pragma once

#include "device/springboard/Application.h"
#include "platform/runtime/Runtime.h"

#include <functional>
#include <map>
#include <memory>
#include <string>

namespace springboard {

class IconView;

// The icon of one application ("SBApplicationIcon"), made with alloc +
// initWithApplication: by anyone who needs one.
class ApplicationIcon : public runtime::Object {
public:
    using Ptr = std::shared_ptr<ApplicationIcon>;
    ApplicationIcon() = default;
    explicit ApplicationIcon(Application::Ptr app) : app_(std::move(app)) {}
    const char* className() const override { return "SBApplicationIcon"; }

    const Application::Ptr& application() const { return app_; }
    void setApplication(Application::Ptr app) { app_ = std::move(app); }
    std::int64_t badgeValue() const { return app_ ? app_->badgeCount() : 0; }

private:
    Application::Ptr app_;
};

// The icons of the applications that show on the home screen ("SBIconModel");
// hidden applications have none.
class IconModel : public runtime::Object {
public:
    using Ptr = std::shared_ptr<IconModel>;
    explicit IconModel(const ApplicationController& controller);
    const char* className() const override { return "SBIconModel"; }

    ApplicationIcon::Ptr iconForIdentifier(const std::string& bundleIdentifier) const;
    void addIcon(const Application::Ptr& app);
    void removeIcon(const std::string& bundleIdentifier) { icons_.erase(bundleIdentifier); }

private:
    std::map<std::string, ApplicationIcon::Ptr> icons_;
};

// The home screen's map of icon views ("SBIconViewMap"); it knows the model.
class IconViewMap : public runtime::Object {
public:
    explicit IconViewMap(IconModel::Ptr model) : model_(std::move(model)) {}
    const char* className() const override { return "SBIconViewMap"; }
    const IconModel::Ptr& model() const { return model_; }

private:
    IconModel::Ptr model_;
};

// The icon controller ("SBIconController"): the model, and launching an
// icon view's application as a tap on the icon does.
class IconController : public runtime::Object {
public:
    using Ptr = std::shared_ptr<IconController>;
    using Launcher = std::function<void(const Application::Ptr&)>;
    IconController(IconModel::Ptr model, Launcher launcher);
    const char* className() const override { return "SBIconController"; }

    const IconModel::Ptr& model() const { return model_; }
    const std::shared_ptr<IconViewMap>& iconViewMap() const { return map_; }
    // The host's own launch step; nothing for a view without an application.
    void launchFromIconView(const IconView& view);

private:
    IconModel::Ptr model_;
    std::shared_ptr<IconViewMap> map_;
    Launcher launcher_;
};

// Registers "SBApplicationIcon", "SBIconModel", "SBIconViewMap" and
// "SBIconController"; the controller's sharedInstance answers through
// `controller` (nil while it returns null).
void registerIconClasses(std::function<IconController::Ptr()> controller);

}  // namespace springboard
