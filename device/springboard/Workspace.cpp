/*
 * Turns process reports into the running flag of the matching application. Both workspace messages
 * end in processChanged, which differs only in the flag it is given.
 */
#include "device/springboard/Workspace.h"

namespace springboard {

void MainWorkspace::processChanged(const runtime::Value& process, bool running) const {
    auto controller = controller_();
    // Asked by message instead of a cast, so the process need not be an ApplicationProcess. The
    // report changes nothing if there is no controller, the answer is not a string or no
    // application has that identifier.
    auto identifier = runtime::send(process.object(), "bundleIdentifier");
    if (!controller || !identifier.string()) return;
    if (auto app = controller->applicationWithBundleIdentifier(*identifier.string())) app->setRunning(running);
}

void registerWorkspaceClasses() {
    runtime::registerClass("SBApplicationProcess")
        .addInstanceMethod("bundleIdentifier", [](const runtime::ObjectPtr& self, const runtime::Args&) {
            return runtime::Value(static_cast<ApplicationProcess&>(*self).bundleIdentifier());
        });
    auto& workspace = runtime::registerClass("SBMainWorkspace");
    workspace.addInstanceMethod("applicationProcessDidLaunch:", [](const runtime::ObjectPtr& self, const runtime::Args& args) {
        static_cast<MainWorkspace&>(*self).processChanged(args.empty() ? runtime::Value() : args[0], true);
        return runtime::Value();
    });
    workspace.addInstanceMethod("applicationProcessDidExit:withContext:", [](const runtime::ObjectPtr& self, const runtime::Args& args) {
        // The context argument plays no part; a call without arguments passes an empty value on
        // instead of reading args[0].
        static_cast<MainWorkspace&>(*self).processChanged(args.empty() ? runtime::Value() : args[0], false);
        return runtime::Value();
    });
}

}  // namespace springboard
