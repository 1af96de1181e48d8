// The application object: what a page asks of the application it runs in.
// Opening a URL hands it to the device (registered by the hosting process),
// which decides which application takes it over.
#pragma once

#include "platform/runtime/Runtime.h"

#include <functional>
#include <memory>
#include <string>

namespace ui {

class Application : public runtime::Object {
public:
    // True when the device took the URL over.
    using URLOpener = std::function<bool(const std::string& url)>;

    static Application& sharedApplication();
    const char* className() const override { return "UIApplication"; }

    // False when no application takes the URL (or no device is registered).
    bool openURL(const std::string& url) const;
    void setURLOpener(URLOpener opener) { opener_ = std::move(opener); }

private:
    URLOpener opener_;
};

}  // namespace ui
