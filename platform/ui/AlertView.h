// Callback alerts: a title, a message, a cancel button and further buttons;
// the callback gets the index of the button that dismissed the alert
// (the cancel button is 0 when there is one, the others follow in order).
#pragma once

#include "platform/ui/View.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace ui {

class AlertView : public View {
public:
    using Ptr = std::shared_ptr<AlertView>;
    using Callback = std::function<void(AlertView& alert, std::int64_t buttonIndex)>;

    AlertView(std::string title, std::string message, std::optional<std::string> cancelButtonTitle,
              std::vector<std::string> otherButtonTitles, Callback callback = {});
    static Ptr make(std::string title, std::string message, std::optional<std::string> cancelButtonTitle,
                    std::vector<std::string> otherButtonTitles, Callback callback = {});
    const char* className() const override { return "UIAlertView"; }

    const std::string& title() const { return title_; }
    const std::string& message() const { return message_; }
    const std::optional<std::string>& cancelButtonTitle() const { return cancelTitle_; }
    const std::vector<std::string>& otherButtonTitles() const { return otherTitles_; }
    std::int64_t numberOfButtons() const;
    std::int64_t cancelButtonIndex() const { return cancelTitle_ ? 0 : -1; }
    // "" for an index that names no button.
    std::string buttonTitleAtIndex(std::int64_t index) const;
    void setCallback(Callback c) { callback_ = std::move(c); }

    // Shows the alert and lists it in allAlerts() (it must be owned by a shared pointer).
    void show();
    bool isVisible() const { return visible_; }
    // Hides a visible alert and calls back with the index; false (and nothing
    // happens) when the alert is not visible or the index names no button.
    bool dismissWithButtonIndex(std::int64_t index);

    // Every alert shown in this process, in the order shown.
    static const std::vector<Ptr>& allAlerts();
    static std::vector<Ptr> visibleAlerts();
    static void forgetAllAlerts();

private:
    std::string title_, message_;
    std::optional<std::string> cancelTitle_;
    std::vector<std::string> otherTitles_;
    Callback callback_;
    bool visible_ = false;
};

}  // namespace ui
