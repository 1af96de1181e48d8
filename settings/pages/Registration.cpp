/*
 * Ties class names given as text to the page classes that implement them, and runs the separate
 * registrations for the custom cells, the carousel cell and the debug states.
 */
#include "settings/pages/Registration.h"

#include "settings/host/PageClasses.h"
#include "settings/pages/Acknowledgements.h"
#include "settings/pages/CarouselCell.h"
#include "settings/pages/CarouselSettingsController.h"
#include "settings/pages/ColorPicker.h"
#include "settings/pages/CustomCells.h"
#include "settings/pages/PageDebugState.h"
#include "settings/pages/RootPage.h"

namespace settings::pages {

void registerSettingsClasses() {
    registerCustomCells();
    // Link rows refer to pages by this same text, as the root page does for
    // "AcknowledgementsController", so a name changed here must change in the rows too.
    host::registerPageClass<OrrerySettingsListController>("OrrerySettingsListController", "PSListController");
    host::registerPageClass<AcknowledgementsController>("AcknowledgementsController", "PSListController");
    host::registerPageClass<CarouselSettingsController>("CarouselSettingsController", "PSListController");
    host::registerPageClass<PSColorPicker>("PSColorPicker", "PSListController");
    registerCarouselCell();
    registerPageDebugStates();
}

}  // namespace settings::pages
