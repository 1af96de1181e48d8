// The installed applications as a test chooses them, behind the platform's
// applications directory: a new listing only when the choice changed, and
// every listing and icon it makes counted.
#pragma once

#include "platform/ui/ApplicationDirectory.h"

#include <functional>
#include <map>
#include <string>

// Bundle identifier -> display name.
using ApplicationNames = std::map<std::string, std::string>;

class ChosenApplications : public ui::ApplicationSource {
public:
    ApplicationNames names;
    std::function<bool(const std::string&)> hasIcon = [](const std::string&) { return false; };
    int listingsMade = 0;
    int iconsMade = 0;

    ui::ApplicationListing::Ptr listing() override {
        if (!listing_ || names != listed_) {
            listed_ = names;
            std::vector<ui::InstalledApplication> apps;
            for (const auto& [identifier, name] : names) apps.push_back({identifier, name, false, ""});
            listing_ = std::make_shared<const ui::ApplicationListing>(std::move(apps));
            ++listingsMade;
        }
        return listing_;
    }
    ui::Image::Ptr iconImage(const ui::InstalledApplication& app, int pixels) override {
        ++iconsMade;
        return hasIcon(app.bundleIdentifier) ? ui::Image::make(pixels, pixels) : nullptr;
    }

private:
    ApplicationNames listed_;
    ui::ApplicationListing::Ptr listing_;
};
