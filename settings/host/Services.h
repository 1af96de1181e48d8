// The Settings application's services the pages use: the command call, URL
// opening, the mail composer and the share sheet.
#pragma once

#include "platform/ui/MailComposer.h"
#include "platform/ui/ShareSheet.h"

#include <string>

namespace settings::host {

// The platform's command call; its exit status.
int runSystemCommand(const std::string& command);
// False when no application takes the URL.
bool openURL(const std::string& url);

bool canSendMail();
ui::MailComposeViewController::Ptr makeMailComposer();

bool canShareOnTwitter();
// Null when the device knows no such service.
ui::ComposeViewController::Ptr makeTwitterSheet();

}  // namespace settings::host
