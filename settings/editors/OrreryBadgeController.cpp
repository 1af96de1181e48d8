/*
 * Builds a page with one switch and connects it to the settings file through the row's `key`
 * property. Reading looks in the file each time and falls back to the row's `default`; a change
 * goes to the file, then to the row on screen, then out as a notification. Both directions work
 * from the row's properties, so neither names the setting itself.
 */
#include "settings/editors/OrreryBadgeController.h"

#include "contract/ChangeNotifications.h"
#include "contract/SettingsFile.h"
#include "settings/host/ValueBridge.h"
#include "settings/pages/PageTheme.h"

#include <array>

namespace settings::editors {

using host::PSSpecifier;

OrreryBadgeController::OrreryBadgeController() { setTitle("Badges Settings"); }

std::vector<PSSpecifier::Ptr> OrreryBadgeController::loadSpecifiers() {
    auto group = PSSpecifier::groupSpecifierNamed("");
    group->setProperty("Setting this on will allow applications that aren't enabled in the enabled applications list "
                       "to be shown if they have a badge on them.",
                       "footerText");
    // shared_from_this needs a shared pointer that already owns the page, so the rows cannot be
    // built from the constructor.
    auto all = PSSpecifier::preferenceSpecifierNamed("All Applications Shown", shared_from_this(), pageSetter(),
                                                     pageGetter(), "", host::PSCellType::Switch);
    all->setProperty(true, "enabled");
    all->setProperty(false, "default");
    all->setProperty("badgeAllApps", "key");
    all->setProperty("PSOrrerySwitch", "cellClass");
    return {group, all};
}

runtime::Value OrreryBadgeController::readPrefValue(PSSpecifier& row) {
    const auto key = host::textProperty(row, "key");
    const auto settings = contract::readSettings();
    if (key && settings)
        if (auto it = settings->find(*key); it != settings->end()) return host::runtimeValue(it->second);
    return row.propertyForKey("default");
}

void OrreryBadgeController::setPrefValue(const runtime::Value& value, PSSpecifier& row) {
    const auto key = host::textProperty(row, "key");
    const auto stored = host::plistValue(value);
    // A row without a key, or a value with no property list form, changes nothing and sends no
    // notification.
    if (!key || !stored) return;
    contract::updateSettings({{*key, *stored}});
    // `default` is what readPrefValue falls back to, so the row shows the new value even if the
    // key cannot be read back from the file.
    row.setProperty(value, "default");
    // Reloading takes the shared pointer, while only a reference came in, so the row is found by
    // its address among the page's own.
    for (const PSSpecifier::Ptr& shown : specifiers())
        if (shown.get() == &row) reloadSpecifier(shown);
    contract::postChangeNotifications(std::array{contract::ChangeGroup::Badge});
}

void OrreryBadgeController::viewWillAppear(bool animated) {
    host::PSListController::viewWillAppear(animated);
    // Paired with clearPageTheme in viewWillDisappear; a change to one of the two needs a look at
    // the other.
    pages::applyPageTheme(*this);
}

void OrreryBadgeController::viewWillDisappear(bool animated) {
    host::PSListController::viewWillDisappear(animated);
    pages::clearPageTheme(*this);
}

}  // namespace settings::editors
