/*
 * Reduces the platform's list of installed applications to the set of their identifiers, dropping
 * the names and any repeats.
 */
#include "settings/host/InstalledApplications.h"

#include "platform/foundation/InstalledApplications.h"

namespace settings::host {

std::set<std::string> installedApplicationIdentifiers() {
    std::set<std::string> identifiers;
    for (const auto& [identifier, name] : foundation::installedApplications()) identifiers.insert(identifier);
    return identifiers;
}

}  // namespace settings::host
