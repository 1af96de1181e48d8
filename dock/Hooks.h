// The replacements of home-screen operations. Each is installed only where its
// host class has the operation; each calls the previous implementation where it
// continues the host's own work.
#pragma once

namespace dock {

// Before the home screen builds its views: empty the stock dock's icon row,
// capture the dock view, track application launches and exits.
void installLoadTimeHooks();
// When the home screen has finished launching: rotation, layout passes, badges
// and uninstalls.
void installLaunchTimeHooks();

}  // namespace dock
