// The running X11 display as the desktop host needs to know it before it
// opens its window: whether it opens at all, whether a window manager (which
// honours the dock's reserved space) and a compositing manager run, the
// primary monitor and the user's scale (Xft.dpi).
#pragma once

#include "desktop/host/DockPlacement.h"

#include <optional>
#include <string>

namespace desktop {

struct X11DisplayFacts {
    std::string name;          // DISPLAY
    PixelRect primaryMonitor;  // root pixels
    int rootWidth = 0, rootHeight = 0;
    bool windowManager = false;      // _NET_SUPPORTING_WM_CHECK names a live window
    bool compositor = false;         // _NET_WM_CM_S<screen> has an owner
    std::optional<double> xftScale;  // Xft.dpi / 96
    unsigned long argbVisual = 0;    // a depth-32 TrueColor visual, 0 when none
};

// Nothing when the display cannot be opened; `problem` then says why.
std::optional<X11DisplayFacts> probeX11Display(std::string& problem);

// "Xft.dpi:\t144\n..." -> 1.5; nothing without a usable value.
std::optional<double> scaleFromResources(const std::string& resources);

}  // namespace desktop
