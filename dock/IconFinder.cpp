/*
 * Turns a bundle identifier into a new icon view or an icon image by asking the host. Views are
 * built afresh on every call, while images are kept in a map by identifier and size until a memory
 * warning empties it. The spin lock guards that map alone and is released before the host is
 * called. The host's model and application controller are fetched on first need and then kept.
 */
#include "dock/IconFinder.h"

#include "dock/host/Host.h"

#include <mutex>

namespace dock {

IconFinder& IconFinder::sharedInstance() {
    static IconFinder* instance = new IconFinder();
    return *instance;
}

IconFinder::IconFinder() {
    // The callback captures this and is not removed here, which holds because sharedInstance never
    // deletes the instance.
    foundation::localNotificationCenter().addObserver(
        foundation::kApplicationDidReceiveMemoryWarningNotification,
        [this](const std::string&) { didReceiveMemoryWarning(); });
}

ui::View::Ptr IconFinder::getIconViewWithID(const std::string& identifier, bool badged, bool labelVisible) {
    // A null model is not final: the next call asks the host again.
    if (!model_) model_ = host::iconControllerModel();
    if (!model_) return nullptr;
    runtime::ObjectPtr icon = host::expectedIcon(model_, identifier);
    if (!icon) icon = host::applicationIcon(model_, identifier).icon;
    if (!icon) return nullptr;

    ui::View::Ptr view = host::makeIconView();
    if (!view) return nullptr;
    host::setIcon(view, icon);
    if (ui::View::Ptr label = host::labelView(view)) {
        if (!labelVisible) label->removeFromSuperview();
    } else {
        host::setLabelHidden(view, !labelVisible);
    }
    if (ui::View::Ptr badge = host::badgeView(view); badge && !badged) badge->removeFromSuperview();
    return view;
}

ui::Image::Ptr IconFinder::getImageWithID(const std::string& identifier, int size) {
    // All non-zero sizes share one entry, so sizes 1 and 60 both use key "1".
    const std::string sizeKey = size != 0 ? "1" : "0";
    if (ui::Image::Ptr cached = cachedImage(identifier, sizeKey)) return cached;

    if (!appController_) appController_ = host::applicationController();
    runtime::ObjectPtr application;
    // With a controller, an unknown identifier ends the search; without one, it goes on with a
    // null application.
    if (appController_) {
        application = host::applicationWithIdentifier(appController_, identifier);
        if (!application) return nullptr;
    }
    host::IconLookup lookup = host::applicationIcon(host::homescreenIconModel(), identifier);
    if (!lookup.answered) return nullptr;

    ui::Image::Ptr image;
    // A small image that cannot be found falls through to the large one, which is then stored
    // under key "0".
    if (size == 0) {
        image = host::smallIconImage(lookup.icon);
        if (!image) image = host::smallIconFileImage(application);
    }
    if (!image) {
        image = host::largeIconImage(lookup.icon);
        if (!image) image = host::largeIconFileImage(application);
    }
    // Failures are not cached, so a later request tries the host again.
    if (!image) return nullptr;
    storeImage(identifier, sizeKey, image);
    return image;
}

ui::Image::Ptr IconFinder::cachedImage(const std::string& identifier, const std::string& sizeKey) {
    std::lock_guard guard(spinLock_);
    auto entry = appsDict_.find(identifier);
    if (entry == appsDict_.end()) return nullptr;
    auto image = entry->second.find(sizeKey);
    return image == entry->second.end() ? nullptr : image->second;
}

void IconFinder::storeImage(const std::string& identifier, const std::string& sizeKey, const ui::Image::Ptr& image) {
    SizeImages sizes;
    {
        std::lock_guard guard(spinLock_);
        if (auto entry = appsDict_.find(identifier); entry != appsDict_.end()) sizes = entry->second;
    }
    sizes[sizeKey] = image;
    std::lock_guard guard(spinLock_);
    appsDict_[identifier] = std::move(sizes);
}

void IconFinder::didReceiveMemoryWarning() {
    std::lock_guard guard(spinLock_);
    appsDict_.clear();
}

std::size_t IconFinder::cachedIdentifierCount() {
    std::lock_guard guard(spinLock_);
    return appsDict_.size();
}

}  // namespace dock
