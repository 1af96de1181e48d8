#include "platform/runtime/Runtime.h"
#include "platform/ui/ViewController.h"
#include "settings/pages/RootPage.h"

namespace settings::pages {

// The tutorial is made by its class name, as the pages a link row opens are.
void OrrerySettingsListController::displayTutorial() {
    if (auto pager = runtime::sendClass("TutViewController", "new").as<ui::ViewController>())
        presentViewController(pager, true);
}

}  // namespace settings::pages
