/*
 * Turns the application directory's identifiers and names into row entries, singly or for the
 * whole directory, and keeps nothing between calls, so each call looks the icons up again.
 */
#include "settings/editors/ApplicationEntry.h"

#include "platform/foundation/InstalledApplications.h"
#include "platform/ui/ApplicationIcons.h"

namespace settings::editors {

ApplicationEntry makeApplicationEntry(const std::string& bundleIdentifier, const std::string& displayName) {
    return {ui::iconForApplication(bundleIdentifier, kEntryIconPoints),
            displayName.empty() ? bundleIdentifier : displayName};
}

ApplicationEntries allApplicationEntries() {
    ApplicationEntries entries;
    // Should an identifier come twice, emplace keeps the first entry.
    for (const auto& [identifier, name] : foundation::installedApplications())
        entries.emplace(identifier, makeApplicationEntry(identifier, name));
    return entries;
}

}  // namespace settings::editors
