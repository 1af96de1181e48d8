// The choice-list page of the product's choice rows: the host's, themed.
#pragma once

#include "settings/host/ListItemsController.h"

namespace settings::pages {

class OrreryListController : public host::PSListItemsController {
public:
    const char* className() const override { return "OrreryListController"; }
    void viewWillAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;
};

}  // namespace settings::pages
