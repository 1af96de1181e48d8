/*
 * Turns change notifications into calls on the shared Orrery. A callback first compares the
 * delivered name, then, where the work depends on them, checks that the carousel or home screen
 * exists and that the settings can be read. Callbacks that affect the items finish with a reload
 * for the hold action already in force.
 */
#include "dock/Callbacks.h"

#include "contract/ChangeNotifications.h"
#include "dock/DockSettings.h"
#include "dock/Orrery.h"
#include "contract/ValueConversion.h"
#include "platform/foundation/Notifications.h"

namespace dock {

namespace {

using contract::ChangeGroup;

bool is(const std::string& delivered, ChangeGroup group) { return delivered == contract::notificationName(group); }

// Handing back the code in force (0 to 4) takes the short branch of reloadItemsWithHoldSection:
// the carousel reloads from the list as it stands, with no new list and no scroll to the start.
void reloadInForce() {
    Orrery& orrery = Orrery::sharedInstance();
    orrery.reloadItemsWithHoldSection(orrery.currentLongHold());
}

}  // namespace

void CarouselTypeChangedCallback(const std::string& name) {
    if (!is(name, ChangeGroup::Carousel)) return;
    Orrery& orrery = Orrery::sharedInstance();
    Settings settings = readSettings();
    if (!orrery.carousel() || !settings) return;
    // A missing or unconvertible type leaves the carousel as it is.
    if (auto type = contract::toInteger(contract::valueForKey(*settings, "kListValue")))
        orrery.switchCarouselType(*type);
}

void LabelChangeNotificationTweak(const std::string& name) {
    if (!is(name, ChangeGroup::Label)) return;
    Orrery::sharedInstance().updateActionLabelHidden();
}

void AppChangedCallback(const std::string& name) {
    if (!is(name, ChangeGroup::Apps)) return;
    Orrery& orrery = Orrery::sharedInstance();
    Settings settings = readSettings();
    if (!orrery.carousel() || !settings) return;
    // The lists have to be replaced before the reload, because a reload for an unchanged code
    // shows whatever items_ holds by then.
    orrery.replaceItemsWithEnabledApplications(dockIdentifiers(settings, "enabledApps"));
    reloadInForce();
}

void BadgeChangedCallback(const std::string& name) {
    if (!is(name, ChangeGroup::Badge)) return;
    Orrery& orrery = Orrery::sharedInstance();
    // No hold action counts as code 0. Codes 1 and 3 are the lists built from badges; under the
    // other codes a badge change returns without a reload.
    const std::int64_t code = orrery.currentLongHold().value_or(0);
    if (!orrery.carousel() || !readSettings() || (code != 1 && code != 3)) return;
    reloadInForce();
}

void ColorChangedCallback(const std::string& name) {
    if (!is(name, ChangeGroup::Color)) return;
    Orrery& orrery = Orrery::sharedInstance();
    Settings settings = readSettings();
    // With the isGlowBGOn flag off, a new colour causes no reload.
    if (!orrery.springBoard() || !settings || !dockFlag(settings, "isGlowBGOn")) return;
    reloadInForce();
}

void DockChangedNotificationTweak(const std::string& name) {
    if (!is(name, ChangeGroup::Dock)) return;
    Orrery::sharedInstance().updateDock();
}

void WindowDidRotateCallback(const std::string& name) {
    if (name != foundation::kWindowDidRotateNotification) return;
    Orrery::sharedInstance().timerFired();
}

void subscribeToChangeNotifications() {
    const std::pair<ChangeGroup, void (*)(const std::string&)> subscriptions[] = {
        {ChangeGroup::Carousel, CarouselTypeChangedCallback}, {ChangeGroup::Label, LabelChangeNotificationTweak},
        {ChangeGroup::Apps, AppChangedCallback},              {ChangeGroup::Badge, BadgeChangedCallback},
        {ChangeGroup::Color, ColorChangedCallback},           {ChangeGroup::Dock, DockChangedNotificationTweak},
    };
    // Observers are added in the order of the table, so moving a row changes the order of
    // subscription.
    for (const auto& [group, callback] : subscriptions)
        foundation::systemNotificationCenter().addObserver(std::string(contract::notificationName(group)), callback);
    foundation::localNotificationCenter().addObserver(foundation::kWindowDidRotateNotification,
                                                      WindowDidRotateCallback);
}

}  // namespace dock
