// The share sheet of a short-post service: a page presented modally that
// holds the initial text and the links of one post. When the user posts or
// cancels, the sheet goes away and its completion handler runs.
#pragma once

#include "platform/ui/ViewController.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace ui {

inline constexpr std::string_view kServiceTypeTwitter = "social.twitter";

enum class ComposeResult : std::int64_t { Cancelled = 0, Done = 1 };

class ComposeViewController : public ViewController {
public:
    using Ptr = std::shared_ptr<ComposeViewController>;
    using CompletionHandler = std::function<void(ComposeResult)>;

    // Whether the device has an account for the service.
    static bool isAvailableForServiceType(std::string_view serviceType);
    // A new sheet for the service, listed in allSheets(); null for a service
    // the device does not know.
    static Ptr composeViewControllerForServiceType(std::string_view serviceType);
    const char* className() const override { return "SLComposeViewController"; }

    const std::string& serviceType() const { return serviceType_; }
    void setInitialText(std::string text) { text_ = std::move(text); }
    void addURL(std::string url) { urls_.push_back(std::move(url)); }
    void setCompletionHandler(CompletionHandler handler) { completion_ = std::move(handler); }

    const std::string& initialText() const { return text_; }
    const std::vector<std::string>& urls() const { return urls_; }
    const std::optional<ComposeResult>& result() const { return result_; }

    // The user's answer: records it, dismisses the sheet and runs the
    // completion handler. False (and nothing happens) when already finished.
    bool finish(ComposeResult result);

    // The post as the user sees it, with Cancel and Post.
    void loadView() override;

    // Every sheet made in this process, in the order made.
    static const std::vector<Ptr>& allSheets();
    static void forgetAllSheets();

    explicit ComposeViewController(std::string serviceType) : serviceType_(std::move(serviceType)) {}

private:
    std::string withLinks() const;

    std::string serviceType_;
    std::string text_;
    std::vector<std::string> urls_;
    CompletionHandler completion_;
    std::optional<ComposeResult> result_;
};

}  // namespace ui
