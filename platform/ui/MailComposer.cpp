/*
 * Shows one mail message on a compose sheet and reports how the user ended it. loadView() wires
 * the Cancel, Save and Send buttons to finish(), which keeps the first result and hands it to the
 * delegate if that still exists. Composers from make() also go into a process-wide list that keeps
 * them alive until forgetAllComposers().
 */
#include "platform/ui/MailComposer.h"

#include "platform/foundation/DeviceFacts.h"
#include "platform/ui/ComposeSheet.h"

namespace ui {
namespace {

std::vector<MailComposeViewController::Ptr>& composers() {
    static std::vector<MailComposeViewController::Ptr> list;
    return list;
}

}  // namespace

bool MailComposeViewController::canSendMail() { return foundation::deviceFacts().canSendMail; }

MailComposeViewController::Ptr MailComposeViewController::make() {
    auto composer = std::make_shared<MailComposeViewController>();
    composers().push_back(composer);
    return composer;
}

bool MailComposeViewController::finish(MailComposeResult result) {
    if (result_) return false;
    // Recorded before the delegate is called, so a delegate that calls finish() again gets false
    // instead of a second report.
    result_ = result;
    std::optional<std::string> error;
    if (result == MailComposeResult::Failed) error = "The message could not be sent.";
    if (auto delegate = delegate_.lock()) delegate->mailComposeControllerDidFinish(*this, result, error);
    return true;
}

void MailComposeViewController::loadView() {
    std::string to;
    // Recipients "a" and "b" give "a, b"; with none, the line is just "To: ".
    for (const auto& recipient : to_) to += (to.empty() ? "" : ", ") + recipient;
    setView(makeComposeSheet({"New Message",
                              {{"Cancel", [this] { finish(MailComposeResult::Cancelled); }},
                               {"Save", [this] { finish(MailComposeResult::Saved); }}},
                              {"Send", [this] { finish(MailComposeResult::Sent); }},
                              {"To: " + to, "Subject: " + subject_},
                              body_}));
}

const std::vector<MailComposeViewController::Ptr>& MailComposeViewController::allComposers() { return composers(); }

void MailComposeViewController::forgetAllComposers() { composers().clear(); }

}  // namespace ui
