// The acknowledgements page: its rows come from the bundle's
// "Acknowledgements" property list.
#pragma once

#include "settings/host/ListController.h"

namespace settings::pages {

class AcknowledgementsController : public host::PSListController {
public:
    // Titled as its property list says.
    AcknowledgementsController();
    const char* className() const override { return "AcknowledgementsController"; }
    void viewWillAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;

protected:
    std::vector<host::PSSpecifier::Ptr> loadSpecifiers() override;
};

}  // namespace settings::pages
