/*
 * Registers the host's cells and pages with the runtime, once per process, and answers
 * "debugState" for pages by picking the matching debugState() overload.
 */
#include "settings/host/PageClasses.h"

#include "settings/host/CellClasses.h"
#include "settings/host/DebugState.h"
#include "settings/host/ListItemsController.h"
#include "settings/host/ViewController.h"

namespace settings::host {

namespace {

runtime::Value debugStateOf(const runtime::ObjectPtr& self, const runtime::Args&) {
    // Tried first because a list page is also a ui::ViewController and would otherwise be dumped
    // without its rows.
    if (auto list = std::dynamic_pointer_cast<PSListController>(self)) return debugState(*list);
    if (auto page = std::dynamic_pointer_cast<ui::ViewController>(self)) return debugState(*page);
    return {};
}

void registerPages() {
    // Registered only when absent, so an existing class of that name is kept.
    if (!runtime::getClass("UIViewController")) runtime::registerClass("UIViewController");
    runtime::registerClass("PSViewController", "UIViewController").addInstanceMethod("debugState", debugStateOf);
    runtime::registerClass("PSListController", "UIViewController").addInstanceMethod("debugState", debugStateOf);
    runtime::registerClass("PSListItemsController", "PSListController")
        .addClassMethod("new", [](const runtime::ObjectPtr&, const runtime::Args&) {
            return runtime::Value(std::make_shared<PSListItemsController>());
        });
}

}  // namespace

void registerHostClasses() {
    // The static's initialiser runs on the first call only, so registerPageClass() can call this
    // for each page.
    static const bool registered = [] {
        registerHostCellClasses();
        registerListItemCell();
        registerPages();
        return true;
    }();
    (void)registered;
}

}  // namespace settings::host
