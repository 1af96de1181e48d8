#include "dock/Hooks.h"

#include "contract/ChangeNotifications.h"
#include "contract/LenientScan.h"
#include "contract/SettingsFile.h"
#include "contract/ValueConversion.h"
#include "dock/DockSettings.h"
#include "dock/DockView.h"
#include "dock/Orrery.h"
#include "dock/RunningApplications.h"
#include "dock/host/Host.h"
#include "platform/foundation/RunLoop.h"

namespace dock {

namespace {

using runtime::Args;
using runtime::Implementation;
using runtime::ObjectPtr;
using runtime::Value;

// The previous implementation of a hooked operation, called where the
// replacement continues the host's own work.
using Previous = std::shared_ptr<Implementation>;

// Installs a replacement built from the previous implementation.
template <class MakeReplacement>
void hook(bool classSide, const char* className, const char* op, MakeReplacement makeReplacement) {
    auto previous = std::make_shared<Implementation>();
    Implementation replacement = makeReplacement(previous);
    auto replaced = classSide ? host::hookClass(className, op, std::move(replacement))
                              : host::hookInstance(className, op, std::move(replacement));
    if (replaced) *previous = std::move(*replaced);
}

Implementation returnsZero(const Previous&) {
    return [](const ObjectPtr&, const Args&) { return Value(0); };
}

// The host reports launches and exits from any thread; the dock's state lives on
// the main thread, and the report continues only once the dock is done with it.
void onMainThreadAndWait(std::function<void()> work) { foundation::RunLoop::main().performAndWait(std::move(work)); }

Implementation trackingProcesses(const Previous& previous, void (*note)(const std::string&)) {
    return [previous, note](const ObjectPtr& self, const Args& args) {
        const std::string identifier = host::processBundleIdentifier(args.empty() ? nullptr : args[0].object());
        onMainThreadAndWait([&] {
            note(identifier);
            Orrery::sharedInstance().runningApplicationsChanged();
        });
        return (*previous)(self, args);
    };
}

// The badge as a number: a text gives its leading integer, nothing gives 0.
std::int64_t badgeNumber(const Value& badge) {
    if (const std::string* text = badge.string()) return contract::scanLeadingInteger(*text);
    return badge.asInt();
}

// Read and rewritten under the writers' lock, so an application the editor
// enables meanwhile is not lost.
void removeFromEnabledApplications(const std::string& identifier) {
    bool writing = false;
    contract::modifySettings([&](foundation::PlistDict& settings) {
        const foundation::PlistValue* enabled = contract::valueForKey(settings, "enabledApps");
        if (!enabled || !enabled->array()) return false;
        foundation::PlistArray remaining;
        for (const foundation::PlistValue& element : *enabled->array())
            if (!element.string() || *element.string() != identifier) remaining.push_back(element);
        settings.insert_or_assign("enabledApps", foundation::PlistValue(std::move(remaining)));
        return writing = true;
    });
    if (!writing) return;
    const contract::ChangeGroup apps[] = {contract::ChangeGroup::Apps};
    contract::postChangeNotifications(apps);
}

const Value& firstArgument(const Args& args) {
    static const Value none;
    return args.empty() ? none : args[0];
}

}  // namespace

void installLoadTimeHooks() {
    hook(false, "SBDockIconListView", "iconsInRowForSpacingCalculation", returnsZero);
    hook(true, "SBDockIconListView", "iconColumnsOrRows", returnsZero);
    hook(true, "SBDockIconListView", "iconRowsForInterfaceOrientation:", returnsZero);

    hook(false, "SBDockView", "initWithDockListView:forSnapshot:", [](const Previous& previous) {
        return [previous](const ObjectPtr& self, const Args& args) {
            Value dockView = (*previous)(self, args);
            // The stock icon row leaves; the dock view and its background stay for the carousel.
            if (dockView.object())
                if (auto listView = firstArgument(args).as<ui::View>()) listView->removeFromSuperview();
            return dockView;
        };
    });

    hook(false, "SBRootFolderView", "_layoutSubviews", [](const Previous& previous) {
        return [previous](const ObjectPtr& self, const Args& args) {
            Value result = (*previous)(self, args);
            if (auto field = host::rootFolderDockView(self)) captureDockView(*field);
            return result;
        };
    });

    hook(false, "SBMainWorkspace", "applicationProcessDidExit:withContext:",
         [](const Previous& previous) { return trackingProcesses(previous, noteApplicationExited); });
    hook(false, "SBMainWorkspace", "applicationProcessDidLaunch:",
         [](const Previous& previous) { return trackingProcesses(previous, noteApplicationLaunched); });
}

void installLaunchTimeHooks() {
    hook(false, "SBRootFolderController", "didRotateFromInterfaceOrientation:", [](const Previous& previous) {
        return [previous](const ObjectPtr& self, const Args& args) {
            Value result = (*previous)(self, args);
            Orrery& orrery = Orrery::sharedInstance();
            orrery.orientationChanged(host::activeInterfaceOrientation(orrery.springBoard()));
            return result;
        };
    });

    // Over the load-time replacement: one pass lays out, captures, then sets up.
    hook(false, "SBRootFolderView", "_layoutSubviews", [](const Previous& previous) {
        return [previous](const ObjectPtr& self, const Args& args) {
            Value result = (*previous)(self, args);
            if (dockView()) Orrery::sharedInstance().setupView();
            return result;
        };
    });

    hook(false, "SBApplication", "setBadge:", [](const Previous& previous) {
        return [previous](const ObjectPtr& self, const Args& args) {
            Value result = (*previous)(self, args);
            Orrery::sharedInstance().badgeChanged(self, badgeNumber(firstArgument(args)));
            return result;
        };
    });

    hook(false, "SBApplicationController", "uninstallApplication:", [](const Previous& previous) {
        return [previous](const ObjectPtr& self, const Args& args) {
            removeFromEnabledApplications(host::applicationIdentifier(firstArgument(args).object()));
            return (*previous)(self, args);
        };
    });
}

}  // namespace dock
