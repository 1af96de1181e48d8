// The mail composer: a page presented modally that holds the recipients,
// the subject and the body of one message. The user (on the device) sends,
// saves or cancels it, or sending fails; the delegate then hears the result
// and dismisses the composer.
#pragma once

#include "platform/ui/ViewController.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace ui {

class MailComposeViewController;

enum class MailComposeResult : std::int64_t { Cancelled = 0, Saved = 1, Sent = 2, Failed = 3 };

class MailComposeDelegate {
public:
    virtual ~MailComposeDelegate() = default;
    // `error` says why sending failed (Failed only).
    virtual void mailComposeControllerDidFinish(MailComposeViewController& controller, MailComposeResult result,
                                                const std::optional<std::string>& error) = 0;
};

class MailComposeViewController : public ViewController {
public:
    using Ptr = std::shared_ptr<MailComposeViewController>;

    // Whether the device has a mail account to send with.
    static bool canSendMail();
    // A new composer, listed in allComposers().
    static Ptr make();
    const char* className() const override { return "MFMailComposeViewController"; }

    void setToRecipients(std::vector<std::string> recipients) { to_ = std::move(recipients); }
    void setSubject(std::string subject) { subject_ = std::move(subject); }
    void setMessageBody(std::string body, bool isHTML) {
        body_ = std::move(body);
        html_ = isHTML;
    }
    // Held without ownership: the delegate is usually the page presenting the composer.
    void setMailComposeDelegate(std::weak_ptr<MailComposeDelegate> delegate) { delegate_ = std::move(delegate); }

    const std::vector<std::string>& toRecipients() const { return to_; }
    const std::string& subject() const { return subject_; }
    const std::string& messageBody() const { return body_; }
    bool isHTML() const { return html_; }
    // Nothing until the user finished with the composer.
    const std::optional<MailComposeResult>& result() const { return result_; }

    // The user's answer: records it and tells the delegate. False (and
    // nothing happens) when the composer has already finished.
    bool finish(MailComposeResult result);

    // The message as the user sees it, with Cancel, Save and Send.
    void loadView() override;

    // Every composer made in this process, in the order made.
    static const std::vector<Ptr>& allComposers();
    static void forgetAllComposers();

private:
    std::vector<std::string> to_;
    std::string subject_, body_;
    bool html_ = false;
    std::weak_ptr<MailComposeDelegate> delegate_;
    std::optional<MailComposeResult> result_;
};

}  // namespace ui
