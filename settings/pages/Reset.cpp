// Reset to defaults: after a "Yes", the keys of the reset set take their reset
// values (every other key keeps its own), the five change notifications go
// out in their fixed order, and the rows are built again.
#include "contract/ChangeNotifications.h"
#include "contract/SettingsFile.h"
#include "contract/SettingsKeys.h"
#include "settings/host/Alerts.h"
#include "settings/pages/RootPage.h"

namespace settings::pages {

void OrrerySettingsListController::resetSettings() {
    host::showAlert("Reset to Defaults", "Are you sure you want to reset all the settings to their defaults?", "No",
                    {"Yes"}, [page = weakSelf()](const std::string& button) {
                        if (button != "Yes") return;
                        // The outcome of the write is not shown: the dock is told either way.
                        contract::updateSettings(contract::resetChanges());
                        contract::postChangeNotifications(contract::kResetNotificationOrder);
                        if (auto shown = page.lock()) shown->reloadSpecifiers();
                    });
}

}  // namespace settings::pages
