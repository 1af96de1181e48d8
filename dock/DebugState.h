// The two functions the simulator reaches by name in the loaded dock library.
#pragma once

extern "C" {
// A malloc'd JSON text {"running": [...], "dock": {...}}; "dock" is null
// until the home screen has finished launching. The caller frees it.
__attribute__((visibility("default"))) char* OrreryCopyDebugState(void);
// The on-screen centre of a loaded item in dock-view coordinates; 0 when the
// index is not loaded.
__attribute__((visibility("default"))) int OrreryItemCentre(long long index, double* x, double* y);
}
