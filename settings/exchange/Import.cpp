#include "settings/exchange/Import.h"

#include "contract/ChangeNotifications.h"
#include "contract/SettingsFile.h"
#include "settings/exchange/ExchangeFile.h"
#include "settings/host/Alerts.h"
#include "settings/host/InstalledApplications.h"

#include <algorithm>
#include <iterator>

namespace settings::exchange {

namespace {

// Keeps the order of the list. A null or non-array value gives an empty array, and elements that
// are not strings are left out without asking `keep`.
template <class Keep>
foundation::PlistArray kept(const foundation::PlistValue* list, Keep keep) {
    foundation::PlistArray result;
    if (!list || !list->array()) return result;
    std::copy_if(list->array()->begin(), list->array()->end(), std::back_inserter(result),
                 [&](const foundation::PlistValue& v) { return v.string() && keep(*v.string()); });
    return result;
}

const foundation::PlistValue* find(const foundation::PlistDict& settings, const char* key) {
    auto it = settings.find(key);
    return it == settings.end() ? nullptr : &it->second;
}

}  // namespace

std::int64_t dropMissingApplications(foundation::PlistDict& settings, const std::set<std::string>& installed) {
    const foundation::PlistValue* enabled = find(settings, "enabledApps");
    if (!enabled || !enabled->array()) return 0;
    // With enabledApps [a, b, c], favApps [c, a] and only a and b installed, this keeps [a, b],
    // one is dropped, and the favorites become [a].
    foundation::PlistArray keptEnabled = kept(enabled, [&](const std::string& id) { return installed.count(id) != 0; });
    const auto dropped = static_cast<std::int64_t>(enabled->array()->size() - keptEnabled.size());
    if (dropped == 0) return 0;
    if (const foundation::PlistValue* favorites = find(settings, "favApps")) {
        std::set<std::string> enabledNow;
        for (const foundation::PlistValue& v : keptEnabled) enabledNow.insert(*v.string());
        // The filtered list is complete before the assignment replaces the value that `favorites`
        // points to.
        settings["favApps"] = kept(favorites, [&](const std::string& id) { return enabledNow.count(id) != 0; });
    }
    settings["enabledApps"] = std::move(keptEnabled);
    return dropped;
}

void Import() {
    std::string reason;
    auto settings = readExchangeFile(&reason);
    if (!settings) {
        const std::string notFound = "Settings file not found at " + std::string(kExchangeFilePath);
        host::showAlert("Import Error", reason.empty() ? notFound : notFound + "\n\n" + reason, "OK");
        return;
    }
    const std::int64_t dropped = dropMissingApplications(*settings, host::installedApplicationIdentifiers());
    if (!contract::replaceSettings(*settings)) {
        host::showAlert("Import Error", "Please notify the developer of this error: Unable to complete import changes!",
                        "OK");
        return;
    }
    contract::postChangeNotifications(contract::kImportNotificationOrder);
    host::showAlert("Import Succeeded",
                    "Changes will take effect immediately.\n There were " + std::to_string(dropped) +
                        " applications found that haven't been installed on this device so they have been removed "
                        "from the list.",
                    "OK");
}

}  // namespace settings::exchange
