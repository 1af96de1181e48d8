// A tap on a dock item launches its application as a tap on its home-screen
// icon would, then optionally jumps the dock back to the chosen application.
#include "dock/DockSettings.h"
#include "dock/Orrery.h"
#include "dock/host/Host.h"

#include <algorithm>

namespace dock {

void Orrery::didSelectItemAtIndex(Zoetrope& carousel, std::int64_t index) {
    ui::View::Ptr view = carousel.itemViewAtIndex(index);
    if (!host::isIconView(view)) return;
    host::launchFromIconView(view);

    std::optional<std::string> returnTo = dockText(readSettings(), "returnToIcon");
    if (!returnTo || returnTo->empty()) return;
    auto found = std::find(items_->begin(), items_->end(), *returnTo);
    if (found != items_->end()) carousel.scrollToItemAtIndex(found - items_->begin(), false);
}

}  // namespace dock
