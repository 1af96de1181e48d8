#include "settings/editors/ApplicationEntry.h"

#include "platform/ui/ApplicationDirectory.h"

namespace settings::editors {

ApplicationEntry makeApplicationEntry(const std::string& bundleIdentifier, const std::string& displayName) {
    return {ui::iconForApplication(bundleIdentifier, kEntryIconPoints),
            displayName.empty() ? bundleIdentifier : displayName};
}

ApplicationEntries allApplicationEntries() {
    ApplicationEntries entries;
    for (const ui::InstalledApplication& app : ui::installedApplications()->applications())
        entries.emplace(app.bundleIdentifier, makeApplicationEntry(app.bundleIdentifier, app.displayName));
    return entries;
}

}  // namespace settings::editors
