/*
 * Picks the application source the platform gets: the device's own shared directory, or the one
 * made by a host's factory, which is called at the first registration and its result reused
 * afterwards.
 */
#include "device/apps/DirectoryServices.h"

#include "device/apps/AppDirectory.h"

namespace device {
namespace {

struct HostApplications {
    std::function<std::shared_ptr<ui::ApplicationSource>()> make;
    std::shared_ptr<ui::ApplicationSource> made;
};

HostApplications& hostApplications() {
    static HostApplications host;
    return host;
}

}  // namespace

void registerInstalledApplicationsServices() {
    auto& host = hostApplications();
    if (!host.make) return ui::setApplicationSource(appDirectory());
    if (!host.made) host.made = host.make();
    ui::setApplicationSource(host.made);
}

void useHostApplications(std::function<std::shared_ptr<ui::ApplicationSource>()> make) {
    // Clearing `made` lets the next registration call the new factory.
    hostApplications() = {std::move(make), nullptr};
}

}  // namespace device
