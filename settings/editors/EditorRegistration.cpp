/*
 * Makes the four editor pages available to the runtime by class name. The host classes are
 * registered before any page names one as its base. Three pages get a "new" that calls their own
 * make(); the badge page, a list page, goes through the host's registration instead. All four also
 * answer "debugState".
 */
#include "settings/editors/EditorRegistration.h"

#include "settings/editors/OrreryApplicationsController.h"
#include "settings/editors/OrreryBadgeController.h"
#include "settings/editors/OrreryFavoritesController.h"
#include "settings/editors/OrreryHoldController.h"
#include "settings/editors/TableDebugState.h"
#include "settings/host/PageClasses.h"

namespace settings::editors {

namespace {

// Made through the page's own factory, which starts what it defers.
template <class Page>
void registerEditor(const char* name, const char* base) {
    runtime::registerClass(name, base).addClassMethod("new", [](const runtime::ObjectPtr&, const runtime::Args&) {
        return runtime::Value(Page::make());
    });
    // The class is looked up by name, so this has to follow its registration.
    runtime::getClass(name)->addInstanceMethod("debugState", editorDebugState);
}

}  // namespace

void registerEditorClasses() {
    host::registerHostClasses();
    registerEditor<OrreryApplicationsController>("OrreryApplicationsController", "PSViewController");
    registerEditor<OrreryFavoritesController>("OrreryFavoritesController", "PSViewController");
    registerEditor<OrreryHoldController>("OrreryHoldController", "PSViewController");
    host::registerPageClass<OrreryBadgeController>("OrreryBadgeController", "PSListController");
    runtime::getClass("OrreryBadgeController")->addInstanceMethod("debugState", editorDebugState);
}

}  // namespace settings::editors
