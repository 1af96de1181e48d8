// The icon-layout extension library: an optional library of the device that
// other home-screen extensions register with by name. The dock registers as
// "Orrery" and uses nothing the library hands back.
#pragma once

// Where the library is installed on the device.
inline constexpr const char* kIconLayoutExtensionPath = "/Library/IconLayout/IconLayout.so";

// What the library exports (C linkage, looked up by name).
extern "C" {
// The library's shared instance.
typedef void* (*IconLayoutSharedInstanceFunction)(void);
// Registers an extension name with that instance.
typedef void (*IconLayoutRegisterExtensionFunction)(void* sharedInstance, const char* extensionName);
}
inline constexpr const char* kIconLayoutSharedInstanceSymbol = "IconLayoutSharedInstance";
inline constexpr const char* kIconLayoutRegisterExtensionSymbol = "IconLayoutRegisterExtension";

namespace dock::host {

// Loads the library lazily from its device path and registers the extension
// name; a missing library, or one without these exports, makes this a no-op.
void registerWithIconLayoutExtension(const char* extensionName);

}  // namespace dock::host
