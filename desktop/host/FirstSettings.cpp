/*
 * Puts the source's dock row into the first-run settings and writes them, but only when no
 * settings can be read, so that a user's existing choices are left alone.
 */
#include "desktop/host/FirstSettings.h"

#include "contract/SettingsFile.h"
#include "contract/SettingsKeys.h"

#include <string>

namespace desktop {

bool seedWithDesktopApplications(springboard::HomeScreenSource& source) {
    if (contract::readSettings()) return true;
    foundation::PlistDict seeded = contract::firstRunSettings();
    foundation::PlistArray row;
    for (const std::string& id : source.dockIdentifiers(false)) row.push_back(foundation::PlistValue(id));
    seeded["enabledApps"] = foundation::PlistValue(std::move(row));
    return contract::seedSettings(seeded);
}

}  // namespace desktop
