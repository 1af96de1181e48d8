/*
 * Gathers the bundle identifiers from the application directory into a sorted set, so an
 * identifier listed twice appears once.
 */
#include "settings/host/InstalledApplications.h"

#include "platform/ui/ApplicationDirectory.h"

namespace settings::host {

std::set<std::string> installedApplicationIdentifiers() {
    std::set<std::string> identifiers;
    for (const ui::InstalledApplication& app : ui::installedApplications()->applications())
        identifiers.insert(app.bundleIdentifier);
    return identifiers;
}

}  // namespace settings::host
