// The running system version, as the simulated home screen answers by it.
// Which host operations exist on which version:
//   SBApplication `displayIdentifier`, SBApplicationController
//     `applicationWithDisplayIdentifier:`          below 8.0
//   SBApplicationIcon `smallIcon`, `icon`            below 4.0
//   SBApplicationIcon `getIconImage:`                4.0 and later
//   icon model `iconForDisplayIdentifier:`           below 6.0
//   icon model `expectedIconForDisplayIdentifier:`,
//     `applicationIconForDisplayIdentifier:`         6.0 to below 8.0
//   icon model `applicationIconForBundleIdentifier:` 8.0 and later
//   SBIconView `initWithDefaultSize`                 below 9.0
//   SBIconView `initWithContentType:`                9.0 and later
//   SBIconView field `_badgeView`                    below 6.0
//   SBIconView field `_accessoryView`                6.0 and later
// Everything else exists on every version.
#pragma once

#include "platform/foundation/DeviceFacts.h"

namespace springboard {

inline bool systemBelow(const char* version) {
    return foundation::compareVersions(foundation::deviceFacts().systemVersion, version) < 0;
}

}  // namespace springboard
