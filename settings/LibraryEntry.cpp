// The settings bundle has no entry point of its own: the Settings
// application loads it, and this initialiser registers its classes so that
// the application can create the root page by name.
#include "settings/editors/EditorRegistration.h"
#include "settings/exchange/IECell.h"
#include "settings/pages/Registration.h"
#include "settings/tutorial/TutorialRegistration.h"

__attribute__((constructor)) static void orrerySettingsLoaded() {
    settings::pages::registerSettingsClasses();
    settings::exchange::registerIECell();
    settings::editors::registerEditorClasses();
    settings::tutorial::registerTutorialClasses();
}
