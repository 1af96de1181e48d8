/*
 * Makes the tutorial's classes known to the runtime by name and connects their methods to C++
 * code. Each handler receives an untyped object and argument list, casts the object to the class
 * it needs and checks the arguments it uses, then calls the typed method. A wrong receiver or
 * unusable arguments end in an empty value and no call.
 */
#include "settings/tutorial/TutorialRegistration.h"

#include "platform/runtime/Runtime.h"
#include "settings/tutorial/TutViewController.h"
#include "settings/tutorial/TutorialDebugState.h"
#include "settings/tutorial/PurchaseViewController.h"

namespace settings::tutorial {

namespace {

// The result is null when self is null or of another class. It shares ownership, so the object
// stays alive while the handler runs.
template <class Receiver>
std::shared_ptr<Receiver> receiver(const runtime::ObjectPtr& self) {
    return std::dynamic_pointer_cast<Receiver>(self);
}

// The picture's tap: the tapped view, then where it landed in that view.
runtime::Value handleTap(const runtime::ObjectPtr& self, const runtime::Args& args) {
    auto panel = receiver<PurchaseViewController>(self);
    auto tapped = args.empty() ? nullptr : args[0].as<ui::View>();
    // The size check comes before args[1] and args[2] are read; args[0] was read only after the
    // empty check above.
    if (!panel || !tapped || args.size() < 3) return {};
    panel->handleTap(*tapped, {args[1].asDouble(), args[2].asDouble()});
    return {};
}

runtime::Value exitPressed(const runtime::ObjectPtr& self, const runtime::Args&) {
    if (auto panel = receiver<PurchaseViewController>(self)) panel->exitPressed();
    return {};
}

runtime::Value pagerState(const runtime::ObjectPtr& self, const runtime::Args&) {
    auto pager = receiver<TutViewController>(self);
    return pager ? runtime::Value(debugState(*pager)) : runtime::Value();
}

// The scenario runner finds the view to touch by its name.
runtime::Value viewNamed(const runtime::ObjectPtr& self, const runtime::Args& args) {
    auto pager = receiver<TutViewController>(self);
    // A missing name leaves the pointer null, which the next line tests before dereferencing it.
    const std::string* name = args.empty() ? nullptr : args[0].string();
    return pager && name ? runtime::Value(namedView(*pager, *name)) : runtime::Value();
}

}  // namespace

void registerTutorialClasses() {
    // Registered only when absent, so an existing class of that name is kept. It has to come
    // before the pager, which names it as its superclass.
    if (!runtime::getClass("UIPageViewController")) runtime::registerClass("UIPageViewController", "UIViewController");
    runtime::registerClass("TutViewController", "UIPageViewController")
        .addClassMethod("new", [](const runtime::ObjectPtr&, const runtime::Args&) {
            // Receiver and arguments are ignored; each "new" makes another pager.
            return runtime::Value(std::make_shared<TutViewController>(ui::PageViewControllerTransitionStyle::scroll,
                                                                      ui::PageViewControllerNavigationOrientation::horizontal));
        });
    runtime::getClass("TutViewController")->addInstanceMethod("debugState", pagerState);
    runtime::getClass("TutViewController")->addInstanceMethod("viewNamed:", viewNamed);
    // Comes before the three panel classes below, which name it as their superclass.
    runtime::registerClass("Panel", "UIViewController");
    runtime::registerClass("PurchaseViewController", "Panel").addInstanceMethod("handleTap:", handleTap);
    runtime::getClass("PurchaseViewController")->addInstanceMethod("exitPressed:", exitPressed);
    runtime::registerClass("OrreryTapTutViewController", "Panel");
    runtime::registerClass("OrreryHoldTutViewController", "Panel");
}

}  // namespace settings::tutorial
