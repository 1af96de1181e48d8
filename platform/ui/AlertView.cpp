/*
 * Keeps a process-wide list of the alerts that were shown and reports the dismissing button to a
 * callback. An alert enters the list on its first show and stays there after dismissal, so its
 * visible flag, not the list, tells whether it is up. The list shares ownership and keeps alerts
 * alive until it is cleared.
 */
#include "platform/ui/AlertView.h"

#include <algorithm>

namespace ui {

namespace {
std::vector<AlertView::Ptr>& shown() {
    static std::vector<AlertView::Ptr> alerts;
    return alerts;
}
}  // namespace

AlertView::AlertView(std::string title, std::string message, std::optional<std::string> cancelButtonTitle,
                     std::vector<std::string> otherButtonTitles, Callback callback)
    : title_(std::move(title)), message_(std::move(message)), cancelTitle_(std::move(cancelButtonTitle)),
      otherTitles_(std::move(otherButtonTitles)), callback_(std::move(callback)) {}

AlertView::Ptr AlertView::make(std::string title, std::string message, std::optional<std::string> cancelButtonTitle,
                               std::vector<std::string> otherButtonTitles, Callback callback) {
    return std::make_shared<AlertView>(std::move(title), std::move(message), std::move(cancelButtonTitle),
                                       std::move(otherButtonTitles), std::move(callback));
}

std::int64_t AlertView::numberOfButtons() const { return std::int64_t(otherTitles_.size()) + (cancelTitle_ ? 1 : 0); }

// With a cancel button and others {"A", "B"}, index 2 becomes 1 and gives "B"; without one, index
// 0 gives "A".
std::string AlertView::buttonTitleAtIndex(std::int64_t index) const {
    if (index < 0 || index >= numberOfButtons()) return "";
    if (cancelTitle_) {
        if (index == 0) return *cancelTitle_;
        --index;
    }
    return otherTitles_[std::size_t(index)];
}

void AlertView::show() {
    if (visible_) return;
    setDrawn(visible_, true);
    auto self = std::static_pointer_cast<AlertView>(shared_from_this());
    // An alert shown again after dismissal keeps its first place instead of being listed twice.
    if (std::find(shown().begin(), shown().end(), self) == shown().end()) shown().push_back(self);
}

bool AlertView::dismissWithButtonIndex(std::int64_t index) {
    if (!visible_ || index < 0 || index >= numberOfButtons()) return false;
    // Cleared before the callback, so the callback may show the alert again and a nested dismissal
    // returns false.
    setDrawn(visible_, false);
    // The callback may drop the last other reference to this alert.
    const auto keepAlive = shared_from_this();
    if (callback_) callback_(*this, index);
    return true;
}

const std::vector<AlertView::Ptr>& AlertView::allAlerts() { return shown(); }

// Returns a separate list, so callers can show or dismiss alerts while walking it.
std::vector<AlertView::Ptr> AlertView::visibleAlerts() {
    std::vector<AlertView::Ptr> visible;
    for (const auto& a : shown())
        if (a->isVisible()) visible.push_back(a);
    return visible;
}

// Leaves the visible flags alone: an alert still owned elsewhere stays visible and is not listed
// again until it is dismissed and shown anew.
void AlertView::forgetAllAlerts() { shown().clear(); }

}  // namespace ui
