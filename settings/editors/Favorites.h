// The favorites editor's lists, apart from any table: the favorites in
// order (the settings key `favApps`, the only one written) and the enabled
// applications that are not favorites (never stored). Rows move freely
// between and within the two; every move writes `favApps` and tells the dock.
#pragma once

#include "platform/ui/TableView.h"
#include "settings/editors/ApplicationEntry.h"
#include "settings/editors/IdentifierLists.h"

namespace settings::editors {

class Favorites {
public:
    // The working copy of `favApps` as stored (empty when it cannot be read).
    Favorites();

    const IdentifierList& favApps() const { return favApps_; }
    const IdentifierList& unfavApps() const { return unfavApps_; }
    bool didCacheData() const { return didCacheData_; }
    const std::string* identifierAt(const ui::IndexPath& path) const;

    // The enabled applications, read afresh, with their entries; minus the favorites.
    void cacheData();
    // The entry of a row's identifier. One that is not cached (a favorite
    // that is not enabled) is looked up in the directory and cached; null
    // when it is not installed.
    const ApplicationEntry* entryFor(const std::string& identifier);

    void move(const ui::IndexPath& from, const ui::IndexPath& to);
    void saveNewOrder() const;

private:
    IdentifierList& list(std::int64_t section) { return section == 0 ? favApps_ : unfavApps_; }

    IdentifierList favApps_;
    IdentifierList unfavApps_;
    ApplicationEntries cachedData_;
    bool didCacheData_ = false;
};

}  // namespace settings::editors
