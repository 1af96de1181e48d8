/*
 * Turns typed calls from the dock into messages sent by name to the home screen's runtime objects,
 * and unwraps the loosely typed answers into objects, strings, numbers, images and views. Where
 * systems differ, the choice is made by asking the receiver, often through sendIfAnswered, or by
 * comparing version numbers. No state is kept here: shared host objects are fetched again on each
 * call, so callers hold whatever they want to reuse.
 */
#include "dock/host/Host.h"

#include "platform/foundation/DeviceFacts.h"
#include "platform/ui/Image.h"
#include "platform/ui/View.h"

namespace dock::host {

using runtime::send;
using runtime::sendClass;
using runtime::Value;

namespace {

// The comparison is numeric by component, so "10.1" is not below "9.0", as it would be in a plain
// text comparison.
bool systemVersionBelow(const char* version) {
    return foundation::compareVersions(foundation::deviceFacts().systemVersion, version) < 0;
}

// Sends `op` only when the receiver answers it.
std::optional<Value> sendIfAnswered(const ObjectPtr& receiver, const std::string& op, const runtime::Args& args = {}) {
    // Nothing means the operation is missing; an engaged result may still carry a null object, and
    // applicationIcon relies on that difference.
    if (!respondsTo(receiver, op)) return std::nullopt;
    return send(receiver, op, args);
}

std::shared_ptr<ui::Image> imageOf(const Value& value) { return value.as<ui::Image>(); }

// Null both when the application does not answer the operation and when its answer is no string.
std::shared_ptr<ui::Image> imageFileAt(const ObjectPtr& application, const std::string& pathOp) {
    auto path = sendIfAnswered(application, pathOp);
    if (!path || !path->string()) return nullptr;
    return ui::Image::imageWithContentsOfFile(*path->string());
}

std::shared_ptr<ui::View> viewField(const std::shared_ptr<ui::View>& view, const std::string& field) {
    return runtime::getField(view, field).as<ui::View>();
}

}  // namespace

ObjectPtr applicationController() { return sendClass("SBApplicationController", "sharedInstanceIfExists").object(); }

std::optional<std::vector<ObjectPtr>> allApplications(const ObjectPtr& controller) {
    Value answer = send(controller, "allApplications");
    const Value::List* list = answer.list();
    // An answer that is no list gives nothing, while an empty list gives an empty vector, so
    // callers can tell the two apart.
    if (!list) return std::nullopt;
    std::vector<ObjectPtr> applications;
    // Entries that hold no object are skipped, so the result can be shorter than the host's list
    // but contains no null.
    for (const Value& v : *list)
        if (auto app = v.object()) applications.push_back(app);
    return applications;
}

ObjectPtr applicationWithIdentifier(const ObjectPtr& controller, const std::string& identifier) {
    if (respondsTo(controller, "applicationWithDisplayIdentifier:"))
        return send(controller, "applicationWithDisplayIdentifier:", {identifier}).object();
    return send(controller, "applicationWithBundleIdentifier:", {identifier}).object();
}

std::string applicationIdentifier(const ObjectPtr& application) {
    Value id = respondsTo(application, "displayIdentifier") ? send(application, "displayIdentifier")
                                                            : send(application, "bundleIdentifier");
    // An answer that is not a string becomes the empty identifier, so callers have to expect one.
    return id.string() ? *id.string() : std::string();
}

std::string processBundleIdentifier(const ObjectPtr& process) {
    Value id = send(process, "bundleIdentifier");
    return id.string() ? *id.string() : std::string();
}

ObjectPtr makeApplicationIcon(const ObjectPtr& application) {
    ObjectPtr icon = sendClass("SBApplicationIcon", "alloc").object();
    // Hands back the initialiser's answer, not the allocated object, as the two need not be the
    // same.
    return send(icon, "initWithApplication:", {application}).object();
}

std::int64_t badgeValue(const ObjectPtr& applicationIcon) { return send(applicationIcon, "badgeValue").asInt(); }

ObjectPtr iconControllerModel() {
    return send(sendClass("SBIconController", "sharedInstance").object(), "model").object();
}

ObjectPtr homescreenIconModel() {
    ObjectPtr controller = sendClass("SBIconController", "sharedInstance").object();
    return send(send(controller, "homescreenIconViewMap").object(), "iconModel").object();
}

// Null covers both a model without this operation and one that answers with no icon;
// applicationIcon keeps those cases apart.
ObjectPtr expectedIcon(const ObjectPtr& model, const std::string& identifier) {
    auto icon = sendIfAnswered(model, "expectedIconForDisplayIdentifier:", {identifier});
    return icon ? icon->object() : nullptr;
}

IconLookup applicationIcon(const ObjectPtr& model, const std::string& identifier) {
    for (const char* op : {"applicationIconForDisplayIdentifier:", "applicationIconForBundleIdentifier:",
                           "iconForDisplayIdentifier:"}) {
        // The first operation the model answers ends the search even when it finds no icon: the
        // result is then answered = true with a null icon, and later names are not tried.
        if (auto icon = sendIfAnswered(model, op, {identifier})) return {true, icon->object()};
    }
    return {};
}

std::shared_ptr<ui::Image> smallIconImage(const ObjectPtr& icon) {
    if (auto image = sendIfAnswered(icon, "getIconImage:", {0})) return imageOf(*image);
    return imageOf(send(icon, "smallIcon"));
}

std::shared_ptr<ui::Image> largeIconImage(const ObjectPtr& icon) {
    // Newer systems keep their large artwork under format 2.
    const int format = foundation::deviceFacts().coreFoundationVersion >= 675.0 ? 2 : 1;
    // The format chosen above matters only here: 675.0 asks for 2 and 674.9 for 1. Whether
    // `getIconImage:` exists is tested separately from the version.
    if (auto image = sendIfAnswered(icon, "getIconImage:", {format})) return imageOf(*image);
    return imageOf(send(icon, "icon"));
}

std::shared_ptr<ui::Image> smallIconFileImage(const ObjectPtr& application) {
    return imageFileAt(application, "pathForSmallIcon");
}

std::shared_ptr<ui::Image> largeIconFileImage(const ObjectPtr& application) {
    return imageFileAt(application, "pathForIcon");
}

std::shared_ptr<ui::View> makeIconView() {
    ObjectPtr view = sendClass("SBIconView", "alloc").object();
    // Chosen by version, not by asking the view: "8.4" takes `initWithDefaultSize`, while "9.0"
    // itself is not below "9.0" and takes `initWithContentType:`.
    Value made = systemVersionBelow("9.0") ? send(view, "initWithDefaultSize") : send(view, "initWithContentType:", {0});
    return made.as<ui::View>();
}

void setIcon(const std::shared_ptr<ui::View>& iconView, const ObjectPtr& icon) { send(iconView, "setIcon:", {icon}); }

void setLabelHidden(const std::shared_ptr<ui::View>& iconView, bool hidden) {
    send(iconView, "setLabelHidden:", {hidden});
}

std::shared_ptr<ui::View> labelView(const std::shared_ptr<ui::View>& iconView) {
    return viewField(iconView, "_labelView");
}

std::shared_ptr<ui::View> badgeView(const std::shared_ptr<ui::View>& iconView) {
    // The field name must fit the running system: "5.1" reads `_badgeView`, "6.0" already reads
    // `_accessoryView`.
    return viewField(iconView, systemVersionBelow("6.0") ? "_badgeView" : "_accessoryView");
}

std::shared_ptr<ui::View> iconImageView(const std::shared_ptr<ui::View>& iconView) {
    return send(iconView, "_iconImageView").as<ui::View>();
}

// The null test comes first, so a missing view is simply no icon view; didSelectItemAtIndex passes
// the carousel's answer straight in.
bool isIconView(const std::shared_ptr<ui::View>& view) { return view && runtime::isKindOfClass(view, "SBIconView"); }

void launchFromIconView(const std::shared_ptr<ui::View>& iconView) {
    send(sendClass("SBIconController", "sharedInstance").object(), "_launchFromIconView:", {iconView});
}

ObjectPtr sharedApplication() { return sendClass("UIApplication", "sharedApplication").object(); }

std::int64_t activeInterfaceOrientation(const ObjectPtr& springBoard) {
    return send(springBoard, "activeInterfaceOrientation").asInt();
}

std::optional<std::shared_ptr<ui::View>> rootFolderDockView(const ObjectPtr& rootFolderView) {
    runtime::Class* cls = rootFolderView ? rootFolderView->objectClass() : nullptr;
    // The field is looked up on the class before it is read, so a null root folder view or a class
    // without the field gives nothing, distinct from a field holding no view.
    if (!cls || !cls->field("_dockView")) return std::nullopt;
    return runtime::getField(rootFolderView, "_dockView").as<ui::View>();
}

std::optional<runtime::Implementation> hookInstance(const std::string& className, const std::string& op,
                                                    runtime::Implementation replacement) {
    runtime::Class* cls = runtime::getClass(className);
    // Checked before the replacement is moved from, so a missing target leaves the class as it
    // was. A replacement that wants the earlier behaviour has to call the implementation returned
    // here.
    if (!cls || !cls->instanceMethod(op)) return std::nullopt;
    return cls->replaceInstanceMethod(op, std::move(replacement));
}

// Same contract as hookInstance, but for operations sent to the class itself, such as
// `sharedInstance`.
std::optional<runtime::Implementation> hookClass(const std::string& className, const std::string& op,
                                                 runtime::Implementation replacement) {
    runtime::Class* cls = runtime::getClass(className);
    if (!cls || !cls->classMethod(op)) return std::nullopt;
    return cls->replaceClassMethod(op, std::move(replacement));
}

}  // namespace dock::host
