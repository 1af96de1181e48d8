#include "platform/ui/ShareSheet.h"

#include "platform/foundation/DeviceFacts.h"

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
    if (result_) return false;
    result_ = result;
    // The handler may drop the last reference to this sheet.
    auto completion = completion_;
    if (presentingViewController()) dismissViewController(true);
    if (completion) completion(result);
    return true;
}

const std::vector<ComposeViewController::Ptr>& ComposeViewController::allSheets() { return sheets(); }

void ComposeViewController::forgetAllSheets() { sheets().clear(); }

}  // namespace ui
