/*
 * Fills a list page and its title from one property list, and wears the page theme only while the
 * page is on screen.
 */
#include "settings/pages/Acknowledgements.h"

#include "settings/host/RowsFromPlist.h"
#include "settings/pages/PageTheme.h"

namespace settings::pages {

AcknowledgementsController::AcknowledgementsController() {
    if (auto title = host::titleFromPlistName("Acknowledgements")) setTitle(*title);
}

std::vector<host::PSSpecifier::Ptr> AcknowledgementsController::loadSpecifiers() {
    // shared_from_this needs an owning shared pointer, so the rows cannot be loaded in the
    // constructor.
    return host::rowsFromPlistName("Acknowledgements", shared_from_this());
}

void AcknowledgementsController::viewWillAppear(bool animated) {
    PSListController::viewWillAppear(animated);
    applyPageTheme(*this);
}

void AcknowledgementsController::viewWillDisappear(bool animated) {
    PSListController::viewWillDisappear(animated);
    clearPageTheme(*this);
}

}  // namespace settings::pages
