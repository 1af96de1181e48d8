// Respring: the user interface server restarts, and with it the home screen,
// which loads the dock library afresh.
#include "settings/host/Services.h"
#include "settings/pages/RootPage.h"

namespace settings::pages {

void OrrerySettingsListController::respring() { host::runSystemCommand("killall backboardd"); }

}  // namespace settings::pages
