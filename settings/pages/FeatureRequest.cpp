/*
 * Offers a feature request by mail in one of two ways. When the device can send mail, requestFeat
 * presents a composer already filled with recipient, subject and body; otherwise it opens a mailto
 * URL carrying the same three texts. The page is the composer's delegate, so
 * mailComposeControllerDidFinish reports the outcome and dismisses the composer.
 */
#include "settings/pages/FeatureRequest.h"

#include "settings/host/Alerts.h"
#include "settings/host/Services.h"
#include "settings/pages/RootPage.h"
#include "settings/resources/ProjectInfo.h"

#include "platform/ui/NavigationController.h"

#include <cstdio>
#include <string_view>

namespace settings::pages {

namespace {

// Letters, digits and the marks a URL may hold as they are (its unreserved
// and reserved characters).
bool standsInURL(unsigned char c) {
    // Spelled out as ASCII ranges, so the locale has no say and the bytes of a multi-byte UTF-8
    // character are all escaped.
    if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9')) return true;
    return std::string_view("-._~:/?#[]@!$&'()*+,;=").find(static_cast<char>(c)) != std::string_view::npos;
}

std::string mailResultMessage(ui::MailComposeResult result) {
    switch (result) {
        case ui::MailComposeResult::Saved: return "The email has been saved to the drafts.";
        case ui::MailComposeResult::Sent: return "The email has been sent successfully.";
        case ui::MailComposeResult::Failed: return "The email was not able to be sent.";
        default: return "The email was not sent.";
    }
}

}  // namespace

std::string percentEscaped(std::string_view text) {
    std::string escaped;
    for (unsigned char c : text) {
        if (standsInURL(c)) {
            escaped += static_cast<char>(c);
        } else {
            // Room for the percent sign, two hex digits and the terminator. The byte is unsigned,
            // so it never needs more than two digits: a blank, 0x20, becomes %20.
            char hex[4];
            std::snprintf(hex, sizeof hex, "%%%02X", c);
            escaped += hex;
        }
    }
    return escaped;
}

std::string featureRequestURL() {
    std::string url = "mailto:";
    url += resources::kFeatureRequestAddress;
    url += "?subject=";
    url += kFeatureRequestSubject;
    url += "&body=";
    url += kFeatureRequestBody;
    // Escapes the joined URL in one go, which keeps '?', '&' and '=' as structure. The parts must
    // go in unescaped, since a percent sign becomes %25.
    return percentEscaped(url);
}

void OrrerySettingsListController::requestFeat() {
    if (!host::canSendMail()) {
        host::openURL(featureRequestURL());
        return;
    }
    auto composer = host::makeMailComposer();
    composer->setToRecipients({std::string(resources::kFeatureRequestAddress)});
    composer->setSubject(std::string(kFeatureRequestSubject));
    composer->setMessageBody(std::string(kFeatureRequestBody), true);
    // shared_from_this needs the page to be owned by a shared_ptr already.
    composer->setMailComposeDelegate(std::static_pointer_cast<OrrerySettingsListController>(shared_from_this()));
    if (ui::NavigationController* navigation = navigationController())
        navigation->presentViewController(composer, true);
    else
        presentViewController(composer, true);
}

void OrrerySettingsListController::mailComposeControllerDidFinish(ui::MailComposeViewController& controller,
                                                                  ui::MailComposeResult result,
                                                                  const std::optional<std::string>&) {
    // Cancelling closes the composer without an alert; the other results are reported first.
    if (result != ui::MailComposeResult::Cancelled) host::showAlert("Status", mailResultMessage(result), "OK");
    controller.dismissViewController(true);
}

}  // namespace settings::pages
