// The scenario commands of the list editors: each works a table's editing
// controls by touches, as a user would.
#pragma once

#include "platform/ui/TableView.h"

namespace device::settingsapp::command {

// Drags the row's reorder control to the place `to` names (the row's index
// path once moved there); the page's move rule decides where it lands.
struct MoveRow { ui::IndexPath from, to; };
// The row's delete control, then its confirmation button.
struct DeleteRow { ui::IndexPath row; };
// The row's insert control.
struct InsertRow { ui::IndexPath row; };

}  // namespace device::settingsapp::command
