// The badge settings page: whether the badge hold actions also show badged
// applications that are not enabled (`badgeAllApps`).
#pragma once

#include "settings/host/ListController.h"

namespace settings::editors {

class OrreryBadgeController : public host::PSListController {
public:
    OrreryBadgeController();
    const char* className() const override { return "OrreryBadgeController"; }

    // The stored value of the row's key, else the row's `default`.
    runtime::Value readPrefValue(host::PSSpecifier& row) override;
    // Stores the value, shows it and tells the dock.
    void setPrefValue(const runtime::Value& value, host::PSSpecifier& row) override;
    void viewWillAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;

protected:
    std::vector<host::PSSpecifier::Ptr> loadSpecifiers() override;
};

}  // namespace settings::editors
