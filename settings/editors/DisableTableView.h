// The enabled-applications editor's table: removing an application from the
// dock is confirmed with "Disable".
#pragma once

#include "platform/ui/TableView.h"

namespace settings::editors {

class DisableTableView : public ui::TableView {
public:
    using ui::TableView::TableView;
    const char* className() const override { return "DisableTableView"; }
    std::string titleForDeleteConfirmationButton(const ui::IndexPath&) override { return "Disable"; }
};

}  // namespace settings::editors
