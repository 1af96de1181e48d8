#include "settings/editors/Favorites.h"

#include "contract/SettingsFile.h"
#include "platform/ui/ApplicationDirectory.h"

#include <algorithm>

namespace settings::editors {

Favorites::Favorites()
    : favApps_(readIdentifierList(contract::readSettings(), "favApps").value_or(IdentifierList{})) {}

const std::string* Favorites::identifierAt(const ui::IndexPath& path) const {
    const IdentifierList& rows = path.section == 0 ? favApps_ : unfavApps_;
    if (path.section > 1 || path.row < 0 || path.row >= static_cast<std::int64_t>(rows.size())) return nullptr;
    return &rows[static_cast<std::size_t>(path.row)];
}

void Favorites::cacheData() {
    const auto settings = contract::readSettings();
    if (settings) unfavApps_ = readIdentifierList(settings, "enabledApps").value_or(IdentifierList{});
    const ui::ApplicationListing::Ptr installed = ui::installedApplications();
    for (const std::string& identifier : unfavApps_) {
        const ui::InstalledApplication* app = installed->find(identifier);
        cachedData_.insert_or_assign(identifier, makeApplicationEntry(identifier, app ? app->displayName : ""));
    }
    std::erase_if(unfavApps_, [this](const std::string& identifier) {
        return std::find(favApps_.begin(), favApps_.end(), identifier) != favApps_.end();
    });
    didCacheData_ = true;
}

const ApplicationEntry* Favorites::entryFor(const std::string& identifier) {
    auto it = cachedData_.find(identifier);
    if (it != cachedData_.end()) return &it->second;
    // A favorite that is not enabled: looked up in the whole directory by itself.
    const ui::InstalledApplication* app = ui::installedApplications()->find(identifier);
    if (!app) return nullptr;
    return &cachedData_.emplace(identifier, makeApplicationEntry(identifier, app->displayName)).first->second;
}

void Favorites::move(const ui::IndexPath& from, const ui::IndexPath& to) {
    if (from == to || from.section > 1 || to.section > 1) return;
    moveIdentifier(list(from.section), from.row, list(to.section), to.row);
    saveNewOrder();
}

void Favorites::saveNewOrder() const { saveListAndNotify("favApps", plistArray(favApps_)); }

}  // namespace settings::editors
