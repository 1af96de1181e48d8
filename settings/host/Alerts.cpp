/*
 * Shows an alert and passes the caller the title of the pressed button in place of its index.
 */
#include "settings/host/Alerts.h"

#include "platform/ui/AlertView.h"

namespace settings::host {

void showAlert(std::string title, std::string message, std::string cancelButton, std::vector<std::string> otherButtons,
               AlertAnswer answer) {
    auto alert = ui::AlertView::make(std::move(title), std::move(message), std::move(cancelButton),
                                     std::move(otherButtons),
                                     [answer = std::move(answer)](ui::AlertView& shown, std::int64_t index) {
                                         // Alerts that only inform leave the answer empty, and
                                         // calling an empty std::function would throw.
                                         if (answer) answer(shown.buttonTitleAtIndex(index));
                                     });
    alert->show();
}

}  // namespace settings::host
