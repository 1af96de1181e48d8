/*
 * Builds a list row's icon and label, falling back to the bundle identifier so that a nameless
 * application still has text.
 */
#include "settings/editors/ApplicationEntry.h"

#include "platform/ui/ApplicationDirectory.h"

namespace settings::editors {

ApplicationEntry makeApplicationEntry(const std::string& bundleIdentifier, const std::string& displayName) {
    return {ui::iconForApplication(bundleIdentifier, kEntryIconPoints),
            displayName.empty() ? bundleIdentifier : displayName};
}

}  // namespace settings::editors
