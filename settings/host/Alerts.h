// Callback alerts of the settings pages: every status and error message and
// every question goes through here.
#pragma once

#include <functional>
#include <string>
#include <vector>

namespace settings::host {

// Called with the title of the button that dismissed the alert.
using AlertAnswer = std::function<void(const std::string& buttonTitle)>;

void showAlert(std::string title, std::string message, std::string cancelButton,
               std::vector<std::string> otherButtons = {}, AlertAnswer answer = {});

}  // namespace settings::host
