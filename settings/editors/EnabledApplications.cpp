/*
 * Keeps the ordered list of enabled applications and derives from it a sorted list of the disabled
 * ones. The enabled list is read at construction, but names and icons arrive only with
 * cacheData(); until then entryFor() finds nothing and the disabled list is empty. Enabling or
 * disabling a row rebuilds the disabled list, then saves; a move only reorders and saves.
 */
#include "settings/editors/EnabledApplications.h"

#include "contract/SettingsFile.h"
#include "platform/ui/ApplicationDirectory.h"
#include "settings/editors/ExcludedIdentifiers.h"

#include <algorithm>
#include <cctype>

namespace settings::editors {

namespace {

bool caseInsensitiveLess(const std::string& a, const std::string& b) {
    return std::lexicographical_compare(a.begin(), a.end(), b.begin(), b.end(), [](unsigned char x, unsigned char y) {
        return std::tolower(x) < std::tolower(y);
    });
}

}  // namespace

EnabledApplications::EnabledApplications()
    : enabledApps_(readIdentifierList(contract::readSettings(), "enabledApps").value_or(IdentifierList{})) {}

const ApplicationEntry* EnabledApplications::entryFor(const std::string& identifier) const {
    auto it = cachedData_.find(identifier);
    return it == cachedData_.end() ? nullptr : &it->second;
}

const std::string* EnabledApplications::identifierAt(const ui::IndexPath& path) const {
    const IdentifierList& rows = path.section == 0 ? enabledApps_ : disabledApps_;
    if (path.section > 1 || path.row < 0 || path.row >= static_cast<std::int64_t>(rows.size())) return nullptr;
    return &rows[static_cast<std::size_t>(path.row)];
}

void EnabledApplications::cacheData() {
    for (const ui::InstalledApplication& app : ui::installedApplications()->applications()) {
        ApplicationEntries& into = isExcludedIdentifier(app.bundleIdentifier) ? hiddenData_ : cachedData_;
        into.insert_or_assign(app.bundleIdentifier, makeApplicationEntry(app.bundleIdentifier, app.displayName));
    }
    updateDisabledAppsArray();
    didCacheData_ = true;
}

void EnabledApplications::updateDisabledAppsArray() {
    disabledApps_.clear();
    for (const auto& [identifier, entry] : cachedData_)
        if (!identifier.empty() &&
            std::find(enabledApps_.begin(), enabledApps_.end(), identifier) == enabledApps_.end())
            disabledApps_.push_back(identifier);
    // Each identifier here is a key of cachedData_, so at() cannot throw; equal names keep the
    // map's identifier order.
    std::stable_sort(disabledApps_.begin(), disabledApps_.end(), [this](const std::string& a, const std::string& b) {
        return caseInsensitiveLess(cachedData_.at(a).name, cachedData_.at(b).name);
    });
}

// Hiding erases the entries from cachedData_, so entryFor() then returns null even for a hidden
// application that is enabled; its place in the enabled list stays.
void EnabledApplications::showHiddenApps(bool shown) {
    for (const auto& [identifier, entry] : hiddenData_) {
        if (shown)
            cachedData_.insert_or_assign(identifier, entry);
        else
            cachedData_.erase(identifier);
    }
    updateDisabledAppsArray();
}

// An identifier with no entry in cachedData_ leaves the enabled list without turning up in the
// disabled one.
void EnabledApplications::disable(std::int64_t enabledRow) {
    if (enabledRow < 0 || enabledRow >= static_cast<std::int64_t>(enabledApps_.size())) return;
    enabledApps_.erase(enabledApps_.begin() + enabledRow);
    updateDisabledAppsArray();
    saveNewOrder();
}

void EnabledApplications::enable(std::int64_t disabledRow) {
    if (disabledRow < 0 || disabledRow >= static_cast<std::int64_t>(disabledApps_.size())) return;
    // Must precede the rebuild, which clears the source list: with a, b enabled and c, d disabled,
    // row 1 gives a, b, d and c.
    enabledApps_.push_back(disabledApps_[static_cast<std::size_t>(disabledRow)]);
    updateDisabledAppsArray();
    saveNewOrder();
}

// Only the enabled section can be reordered: dragging its row 2 into section 1 yields row 2 again,
// which move() then ignores.
ui::IndexPath EnabledApplications::moveTarget(const ui::IndexPath& source, const ui::IndexPath& proposed) {
    return source.section != proposed.section || source.section == 1 ? source : proposed;
}

void EnabledApplications::move(const ui::IndexPath& from, const ui::IndexPath& to) {
    if (from == to || moveTarget(from, to) != to) return;
    moveIdentifier(enabledApps_, from.row, enabledApps_, to.row);
    saveNewOrder();
}

void EnabledApplications::saveNewOrder() const { saveListAndNotify("enabledApps", plistArray(enabledApps_)); }

}  // namespace settings::editors
