// The dock's adapter to the home-screen host. Every call the dock makes into
// the home screen goes through these functions; operations that differ between
// system versions are tested with respondsTo before each call, so a missing one
// falls back to its older or newer counterpart, or to nothing.
#pragma once

#include "platform/runtime/Runtime.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace ui {
class Image;
class View;
}  // namespace ui

namespace dock::host {

using runtime::ObjectPtr;

// --- Applications -----------------------------------------------------------

// The application controller, or null until the host has loaded its applications.
ObjectPtr applicationController();
// The controller's applications in the host's order; nothing when it gives no list.
std::optional<std::vector<ObjectPtr>> allApplications(const ObjectPtr& controller);
// By display identifier where the controller still answers that, else by bundle identifier.
ObjectPtr applicationWithIdentifier(const ObjectPtr& controller, const std::string& identifier);
// The application's display identifier where answered, else its bundle identifier.
std::string applicationIdentifier(const ObjectPtr& application);
// A process object's bundle identifier (launch and exit reports).
std::string processBundleIdentifier(const ObjectPtr& process);

// A fresh application icon for the application, and its badge count.
ObjectPtr makeApplicationIcon(const ObjectPtr& application);
std::int64_t badgeValue(const ObjectPtr& applicationIcon);

// --- Icon model and icons ---------------------------------------------------

// The icon controller's model (item views).
ObjectPtr iconControllerModel();
// The model behind the home screen's icon-view map (image lookup).
ObjectPtr homescreenIconModel();
// `expectedIconForDisplayIdentifier:` where the model answers it.
ObjectPtr expectedIcon(const ObjectPtr& model, const std::string& identifier);
// The first application-icon lookup the model answers, called with the identifier.
struct IconLookup {
    bool answered = false;  // the model has one of the lookups
    ObjectPtr icon;
};
IconLookup applicationIcon(const ObjectPtr& model, const std::string& identifier);

// Icon images: small (format 0) or large (format 2 on newer systems, else 1),
// with the older `smallIcon` / `icon` where the icon lacks `getIconImage:`.
std::shared_ptr<ui::Image> smallIconImage(const ObjectPtr& icon);
std::shared_ptr<ui::Image> largeIconImage(const ObjectPtr& icon);
// The application's icon files, where it names them.
std::shared_ptr<ui::Image> smallIconFileImage(const ObjectPtr& application);
std::shared_ptr<ui::Image> largeIconFileImage(const ObjectPtr& application);

// --- Icon views -------------------------------------------------------------

// A new icon view of the host's default size, made with the initialiser of the
// running system version.
std::shared_ptr<ui::View> makeIconView();
void setIcon(const std::shared_ptr<ui::View>& iconView, const ObjectPtr& icon);
void setLabelHidden(const std::shared_ptr<ui::View>& iconView, bool hidden);
std::shared_ptr<ui::View> labelView(const std::shared_ptr<ui::View>& iconView);
// `_badgeView` before 6.0, `_accessoryView` from then on.
std::shared_ptr<ui::View> badgeView(const std::shared_ptr<ui::View>& iconView);
std::shared_ptr<ui::View> iconImageView(const std::shared_ptr<ui::View>& iconView);
bool isIconView(const std::shared_ptr<ui::View>& view);
// Launches the icon view's application as a tap on that icon does.
void launchFromIconView(const std::shared_ptr<ui::View>& iconView);

// --- Spring board, dock view ------------------------------------------------

ObjectPtr sharedApplication();
std::int64_t activeInterfaceOrientation(const ObjectPtr& springBoard);
// The root folder view's `_dockView` field: nothing when the class has no such
// field, a null pointer when the field holds no view.
std::optional<std::shared_ptr<ui::View>> rootFolderDockView(const ObjectPtr& rootFolderView);

// --- Hooking ----------------------------------------------------------------

// Replaces the operation of the named class, handing back the previous
// implementation; nothing (and no change) when the class or operation is missing.
std::optional<runtime::Implementation> hookInstance(const std::string& className, const std::string& op,
                                                    runtime::Implementation replacement);
std::optional<runtime::Implementation> hookClass(const std::string& className, const std::string& op,
                                                 runtime::Implementation replacement);

}  // namespace dock::host
