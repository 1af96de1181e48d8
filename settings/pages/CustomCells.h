// The bundle's own row classes, registered by name with the settings host.
#pragma once

namespace settings::pages {

// PSOrrerySwitch, PSStepperCell, PSColoredCell and the page OrreryListController.
void registerCustomCells();

}  // namespace settings::pages
