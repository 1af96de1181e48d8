// Finds the home screen's icons for bundle identifiers: fresh icon views for the
// dock's items, and icon images, which it caches per identifier and size until
// the next memory warning. One instance per process, never released.
#pragma once

#include "platform/foundation/Notifications.h"
#include "platform/runtime/Runtime.h"
#include "platform/ui/Image.h"
#include "platform/ui/View.h"

#include <atomic>
#include <map>
#include <string>

namespace dock {

// Held only around single lookups and stores, never while calling the host.
class SpinLock {
public:
    void lock() {
        while (flag_.test_and_set(std::memory_order_acquire)) {
        }
    }
    void unlock() { flag_.clear(std::memory_order_release); }

private:
    std::atomic_flag flag_ = ATOMIC_FLAG_INIT;
};

class IconFinder {
public:
    static IconFinder& sharedInstance();

    // A new icon view with the application's icon, its label and badge taken
    // away unless asked to keep them; null when there is no icon.
    ui::View::Ptr getIconViewWithID(const std::string& identifier, bool badged, bool labelVisible);
    // The small (0) or large (non-zero) image of the application; null when none.
    ui::Image::Ptr getImageWithID(const std::string& identifier, int size);
    void didReceiveMemoryWarning();

    // Size keys ("0", "1") to images, per identifier.
    using SizeImages = std::map<std::string, ui::Image::Ptr>;
    std::size_t cachedIdentifierCount();

private:
    IconFinder();
    ui::Image::Ptr cachedImage(const std::string& identifier, const std::string& sizeKey);
    void storeImage(const std::string& identifier, const std::string& sizeKey, const ui::Image::Ptr& image);

    SpinLock spinLock_;
    runtime::ObjectPtr model_;
    std::map<std::string, SizeImages> appsDict_;
    runtime::ObjectPtr appController_;
};

}  // namespace dock
