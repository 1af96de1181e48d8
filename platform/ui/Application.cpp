/*
 * Keeps one process-wide application object, made on first use, and passes URLs to its opener.
 */
#include "platform/ui/Application.h"

namespace ui {

Application& Application::sharedApplication() {
    static const auto shared = std::make_shared<Application>();
    return *shared;
}

bool Application::openURL(const std::string& url) const { return opener_ && opener_(url); }

}  // namespace ui
