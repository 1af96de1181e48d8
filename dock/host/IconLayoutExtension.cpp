#include "dock/host/IconLayoutExtension.h"

#include "platform/foundation/DeviceFiles.h"

#include <dlfcn.h>

namespace dock::host {

void registerWithIconLayoutExtension(const char* extensionName) {
    auto path = foundation::hostPath(kIconLayoutExtensionPath);
    if (!path) return;
    // Stays loaded for the life of the process, like every extension of the home screen.
    void* library = dlopen(path->c_str(), RTLD_LAZY);
    if (!library) return;
    auto sharedInstance =
        reinterpret_cast<IconLayoutSharedInstanceFunction>(dlsym(library, kIconLayoutSharedInstanceSymbol));
    auto registerExtension =
        reinterpret_cast<IconLayoutRegisterExtensionFunction>(dlsym(library, kIconLayoutRegisterExtensionSymbol));
    if (!sharedInstance || !registerExtension) return;
    registerExtension(sharedInstance(), extensionName);
}

}  // namespace dock::host
