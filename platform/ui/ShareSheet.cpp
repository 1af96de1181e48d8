/*
 * Makes compose sheets for the one service it knows and keeps those the factory makes in a
 * process-wide list, which holds them alive until forgetAllSheets. Cancel and Post both end in
 * finish, which takes the first answer only.
 */
#include "platform/ui/ShareSheet.h"

#include "platform/foundation/DeviceFacts.h"
#include "platform/ui/ComposeSheet.h"

namespace ui {
namespace {

std::vector<ComposeViewController::Ptr>& sheets() {
    static std::vector<ComposeViewController::Ptr> list;
    return list;
}

}  // namespace

bool ComposeViewController::isAvailableForServiceType(std::string_view serviceType) {
    return serviceType == kServiceTypeTwitter && foundation::deviceFacts().hasTwitterAccount;
}

ComposeViewController::Ptr ComposeViewController::composeViewControllerForServiceType(std::string_view serviceType) {
    if (serviceType != kServiceTypeTwitter) return nullptr;
    auto sheet = std::make_shared<ComposeViewController>(std::string(serviceType));
    sheets().push_back(sheet);
    return sheet;
}

bool ComposeViewController::finish(ComposeResult result) {
    // result_ doubles as the finished flag, so a second tap while the sheet is still going away
    // changes nothing.
    if (result_) return false;
    result_ = result;
    // The handler may drop the last reference to this sheet.
    auto completion = completion_;
    // The handler runs last, on the local copy, and no member is touched after it.
    if (presentingViewController()) dismissViewController(true);
    if (completion) completion(result);
    return true;
}

// The text with its links below it, as the post shows them.
std::string ComposeViewController::withLinks() const {
    std::string shown = text_;
    for (const auto& url : urls_) shown += "\n\n" + url;
    return shown;
}

void ComposeViewController::loadView() {
    // The text is put together here, once, so links added after the view has loaded do not show in
    // it.
    setView(makeComposeSheet({"Twitter",
                              {{"Cancel", [this] { finish(ComposeResult::Cancelled); }}},
                              {"Post", [this] { finish(ComposeResult::Done); }},
                              {},
                              withLinks(),
                              true}));
}

const std::vector<ComposeViewController::Ptr>& ComposeViewController::allSheets() { return sheets(); }

void ComposeViewController::forgetAllSheets() { sheets().clear(); }

}  // namespace ui
