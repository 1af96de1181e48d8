/*
 * Hooks into the platform's URL, respring and system post callbacks and records what arrives
 * through them. The constructor sets the callbacks and the destructor clears them, so the object
 * must stay alive in between. A respring is itself a system post: it is sent under a name made
 * from the device root, and the observer leaves that name out of the recorded notifications.
 */
#include "device/settings-app/DeviceServices.h"

#include "device/RespringRequest.h"
#include "device/apps/AppDirectory.h"
#include "device/apps/DirectoryServices.h"
#include "platform/foundation/DeviceFiles.h"
#include "platform/foundation/Notifications.h"
#include "platform/foundation/RunLoop.h"
#include "platform/foundation/SystemCommand.h"
#include "platform/ui/Application.h"

#include <algorithm>
#include <cctype>
#include <iostream>
#include <utility>

namespace device::settingsapp {
namespace {

// The applications that take URLs over, by scheme.
std::string applicationForURL(const std::string& url) {
    // Text without a colon has no scheme and so no application.
    auto colon = url.find(':');
    if (colon == std::string::npos) return "";
    std::string scheme = url.substr(0, colon);
    // Schemes ignore case, so "MAILTO:" matches as "mailto". The unsigned char keeps std::tolower
    // within its valid range.
    std::transform(scheme.begin(), scheme.end(), scheme.begin(), [](unsigned char c) { return std::tolower(c); });
    if (scheme == "mailto") return "com.apple.mobilemail";
    if (scheme == "http" || scheme == "https") return "com.apple.mobilesafari";
    return "";
}

}  // namespace

DeviceServices::DeviceServices(std::function<void()> closePages)
    : closePages_(std::move(closePages)), respringRequest_(respringRequestName(foundation::deviceRoot())) {
    registerInstalledApplicationsServices();
    ui::Application::sharedApplication().setURLOpener([this](const std::string& url) { return openURL(url); });
    foundation::setRespringHandler([this] { return respring(); });
    foundation::setSystemPostObserver([this](const std::string& name) {
        if (name != respringRequest_) notifications_.push_back(name);
    });
}

DeviceServices::~DeviceServices() {
    // The callbacks hold `this`, so they must be gone before the members are.
    ui::Application::sharedApplication().setURLOpener({});
    foundation::setRespringHandler({});
    foundation::setSystemPostObserver({});
}

bool DeviceServices::openURL(const std::string& url) {
    // Recorded before the checks, so `urls_` also holds the URLs that no installed application
    // took and can be longer than `launched_`.
    urls_.push_back(url);
    std::string application = applicationForURL(url);
    if (application.empty() || !findInstalledApp(application)) return false;
    launched_.push_back(application);
    return true;
}

int DeviceServices::respring() {
    // A respring counts, and still closes the pages, even when no bus carries the request.
    ++resprings_;
    if (!foundation::systemCenterUsesBus())
        std::cerr << "settings-sim: no session bus is running, so the respring reaches no home screen" << std::endl;
    foundation::systemNotificationCenter().post(respringRequest_);
    foundation::drainSystemNotifications();
    // The page that asked is still running its action: it goes away after.
    foundation::RunLoop::main().post(closePages_);
    return 0;
}

}  // namespace device::settingsapp
