// The dock's own window on the desktop, behind one small interface so that
// another display server's backend (a layer-shell surface) can stand in for
// the X11 one: it shows frames, reports what the display server made of it,
// and says where its events arrive.
#pragma once

#include "desktop/host/DockPlacement.h"
#include "platform/ui/Image.h"

#include <array>
#include <memory>
#include <string>

namespace desktop {

// What the display server holds for the window, read back from it.
struct DockWindowFacts {
    std::string type;              // "_NET_WM_WINDOW_TYPE_DOCK"
    std::array<long, 12> strut{};  // as set on the window
    PixelRect frame;               // on the root window
    double scale = 1;
    bool argb = false;  // drawn with alpha under a compositing manager
};

class DockWindow {
public:
    virtual ~DockWindow() = default;
    // Shows a frame of the window's size in pixels; false when it cannot.
    virtual bool present(const ui::Image& frame) = 0;
    virtual DockWindowFacts facts() const = 0;
    // Whether the window shows only the dock (transparent around it) rather
    // than over an opaque wallpaper colour.
    virtual bool transparent() const = 0;
    // Readable when window events arrive; -1 when there is none to offer.
    virtual int eventDescriptor() const = 0;
    // Events already read from the connection but not yet handed out.
    virtual bool eventsPending() const = 0;
};

}  // namespace desktop
