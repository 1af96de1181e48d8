// The enabled-applications editor's lists, apart from any table: the enabled
// identifiers in dock order (the settings key `enabledApps`), the offered
// applications that are not enabled in name order, and the excluded system
// identifiers kept aside until the hidden-apps switch shows them. Every
// edit writes `enabledApps` and tells the dock.
#pragma once

#include "platform/ui/TableView.h"
#include "settings/editors/ApplicationEntry.h"
#include "settings/editors/IdentifierLists.h"

namespace settings::editors {

class EnabledApplications {
public:
    // The working copy of `enabledApps` as stored (empty when it cannot be read).
    EnabledApplications();

    const IdentifierList& enabledApps() const { return enabledApps_; }
    const IdentifierList& disabledApps() const { return disabledApps_; }
    const ApplicationEntries& cachedData() const { return cachedData_; }
    bool didCacheData() const { return didCacheData_; }
    // The offered entry of an identifier, or null ("Unknown").
    const ApplicationEntry* entryFor(const std::string& identifier) const;
    // The identifier a row of section 0 (enabled) or 1 (disabled) stands for, or null.
    const std::string* identifierAt(const ui::IndexPath& path) const;

    // The one directory query of the page: names and icons of every
    // installed application, the excluded ones kept aside.
    void cacheData();
    // The disabled list again: offered identifiers by name, minus the enabled ones.
    void updateDisabledAppsArray();
    // Offers the excluded applications too, or no longer; never enables or disables any.
    void showHiddenApps(bool shown);

    // The user's edits; each writes the list and notifies once.
    void disable(std::int64_t enabledRow);
    // Appends the disabled row's identifier to the end of the enabled list.
    void enable(std::int64_t disabledRow);
    // Only the enabled list reorders: a drag out of it or from the disabled
    // list snaps back to its source.
    static ui::IndexPath moveTarget(const ui::IndexPath& source, const ui::IndexPath& proposed);
    void move(const ui::IndexPath& from, const ui::IndexPath& to);
    void saveNewOrder() const;

private:
    IdentifierList enabledApps_;
    IdentifierList disabledApps_;
    ApplicationEntries cachedData_;
    ApplicationEntries hiddenData_;
    bool didCacheData_ = false;
};

}  // namespace settings::editors
