/*
 * Starts the dock in two steps, one when the library loads and one when the application has
 * finished launching. A marker file decides what both do. If it exists, the hooks are installed
 * and the carousel is set up; if not, the second step tries to create it and leaves the hooks to a
 * later start.
 */
#include "dock/Startup.h"

#include "contract/SettingsFile.h"
#include "contract/SettingsKeys.h"
#include "contract/ValueConversion.h"
#include "dock/Callbacks.h"
#include "dock/DockSettings.h"
#include "dock/Hooks.h"
#include "dock/IconFinder.h"
#include "dock/Orrery.h"
#include "dock/RunningApplications.h"
#include "dock/host/Host.h"
#include "dock/host/IconLayoutExtension.h"
#include "platform/foundation/DeviceFiles.h"
#include "platform/foundation/Notifications.h"
#include "platform/ui/AlertView.h"

namespace dock {

namespace {

constexpr const char* kWarningTitle = "Warning";
constexpr const char* kWarningMessage =
    "The installation of Orrery moves all the applications on the dock to the homescreen. So please take a "
    "screenshot of how your dock currently looks like and then respring for the tweak to commence.";
constexpr const char* kWarningButton = "Dismiss";
constexpr std::int64_t kDefaultCarouselType = ZoetropeTypeCylinder;

bool ran = false;

bool isHookedStart() { return foundation::deviceFileExists(kFirstRunMarkerPath); }

// The settings as read, or the first-run dictionary written in their place.
foundation::PlistDict settingsSeededWhenMissing() {
    if (Settings settings = readSettings()) return *settings;
    foundation::PlistDict seeded = contract::firstRunSettings();
    // A failed write still leaves this start its carousel type.
    contract::seedSettings(seeded);
    return seeded;
}

void warnAboutFirstRun() {
    ui::AlertView::make(kWarningTitle, kWarningMessage, std::string(kWarningButton), {})->show();
}

}  // namespace

void startOrrery() {
    host::registerWithIconLayoutExtension("Orrery");
    // Comes before the hooks, whose launch and exit reports write to this list.
    resetRunningApplications();
    if (isHookedStart()) installLoadTimeHooks();
    foundation::localNotificationCenter().addObserver(foundation::kApplicationDidFinishLaunchingNotification,
                                                      runOrrery);
}

void runOrrery(const std::string& name) {
    if (name != foundation::kApplicationDidFinishLaunchingNotification) return;
    ran = true;
    Orrery& orrery = Orrery::sharedInstance();
    const foundation::PlistDict settings = settingsSeededWhenMissing();
    // A missing or non-integer "kListValue" gives the cylinder, which the carousel already has, so
    // nothing is switched.
    orrery.switchCarouselType(
        contract::toInteger(contract::valueForKey(settings, "kListValue")).value_or(kDefaultCarouselType));

    if (isHookedStart()) {
        // Set before the hooks go in, because the rotation hook passes this object to the host.
        orrery.setSpringBoard(host::sharedApplication());
        // Creating the instance now registers its memory warning observer.
        IconFinder::sharedInstance();
        installLaunchTimeHooks();
        // Does nothing if no dock view has been captured yet; the layout hook just installed calls
        // it again after later passes.
        orrery.setupView();
    } else {
        // The warning appears only once the marker is written; if that fails, the hooks stay out
        // at the next start too.
        if (foundation::createEmptyDeviceFile(kFirstRunMarkerPath)) warnAboutFirstRun();
        IconFinder::sharedInstance();
    }
    subscribeToChangeNotifications();
}

bool orreryHasRun() { return ran; }

}  // namespace dock
