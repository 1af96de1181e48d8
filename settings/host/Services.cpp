/*
 * Passes each service the pages use straight on to the platform layer, so that the pages need not
 * call the application object or the sheet classes themselves.
 */
#include "settings/host/Services.h"

#include "platform/foundation/SystemCommand.h"
#include "platform/ui/Application.h"

namespace settings::host {

int runSystemCommand(const std::string& command) { return foundation::runSystemCommand(command); }

bool openURL(const std::string& url) { return ui::Application::sharedApplication().openURL(url); }

bool canSendMail() { return ui::MailComposeViewController::canSendMail(); }

ui::MailComposeViewController::Ptr makeMailComposer() { return ui::MailComposeViewController::make(); }

// Asks about the same service type that makeTwitterSheet opens, so the two must change together.
bool canShareOnTwitter() { return ui::ComposeViewController::isAvailableForServiceType(ui::kServiceTypeTwitter); }

ui::ComposeViewController::Ptr makeTwitterSheet() {
    return ui::ComposeViewController::composeViewControllerForServiceType(ui::kServiceTypeTwitter);
}

}  // namespace settings::host
