// Share: a short post with the project's link, from the heart in the bar.
// The heart stays disabled while a sheet is open and, after the "Error"
// alert, until the page is made again.
#include "settings/host/Alerts.h"
#include "settings/host/Services.h"
#include "settings/pages/RootPage.h"
#include "settings/resources/ProjectInfo.h"

namespace settings::pages {

void OrrerySettingsListController::heartPressed() {
    heart_->setEnabled(false);
    auto sheet = host::canShareOnTwitter() ? host::makeTwitterSheet() : nullptr;
    if (!sheet) {
        host::showAlert("Error",
                        "Could not share message. No Twitter account found. Please add a Twitter account to the "
                        "Twitter section and try again.",
                        "OK");
        return;
    }
    sheet->setInitialText(std::string(resources::kShareText));
    sheet->addURL(std::string(resources::kShareLink));
    sheet->setCompletionHandler([page = weakSelf()](ui::ComposeResult) {
        if (auto shown = page.lock()) shown->heart()->setEnabled(true);
    });
    presentViewController(sheet, true);
}

}  // namespace settings::pages
