/*
 * Adds the page theme to the host's choice list, applied after the host's own appearance step and
 * cleared after its disappearance step.
 */
#include "settings/pages/OrreryListController.h"

#include "settings/pages/PageTheme.h"

namespace settings::pages {

void OrreryListController::viewWillAppear(bool animated) {
    PSListItemsController::viewWillAppear(animated);
    applyPageTheme(*this);
}

void OrreryListController::viewWillDisappear(bool animated) {
    PSListItemsController::viewWillDisappear(animated);
    clearPageTheme(*this);
}

}  // namespace settings::pages
