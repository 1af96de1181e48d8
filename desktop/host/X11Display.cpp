/*
 * Collects the display's facts over a connection of its own that closes on return. Only a display
 * that is not named or cannot be opened yields nothing; the monitor, managers, scale and visual
 * each fall back to a default when they cannot be found.
 */
#include "desktop/host/X11Display.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xresource.h>
#include <X11/Xutil.h>
#include <X11/extensions/Xrandr.h>

#include <cstdlib>
#include <memory>
#include <string_view>

namespace desktop {
namespace {

// Errors from windows that went away between two requests must not end the process.
int ignoreErrors(Display*, XErrorEvent*) { return 0; }

std::optional<Window> windowProperty(Display* dpy, Window of, const char* name) {
    Atom atom = XInternAtom(dpy, name, True);
    if (atom == None) return std::nullopt;
    Atom type = None;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    std::optional<Window> found;
    // Xlib returns format 32 data as an array of longs whatever the word size, so it can be read
    // as a Window once type, format and count are confirmed.
    if (XGetWindowProperty(dpy, of, atom, 0, 1, False, XA_WINDOW, &type, &format, &count, &after, &data) == Success &&
        data && type == XA_WINDOW && format == 32 && count == 1)
        found = *reinterpret_cast<Window*>(data);
    if (data) XFree(data);
    return found;
}

// A window manager leaves a check window on the root that names itself.
bool windowManagerRuns(Display* dpy, Window root) {
    auto check = windowProperty(dpy, root, "_NET_SUPPORTING_WM_CHECK");
    if (!check) return false;
    // The root's property can outlive the window manager that set it, so the window it names must
    // exist and name itself as well.
    auto self = windowProperty(dpy, *check, "_NET_SUPPORTING_WM_CHECK");
    return self && *self == *check;
}

PixelRect primaryMonitor(Display* dpy, Window root, int rootWidth, int rootHeight) {
    PixelRect whole{0, 0, rootWidth, rootHeight};
    int events = 0, errors = 0;
    if (!XRRQueryExtension(dpy, &events, &errors)) return whole;
    int count = 0;
    XRRMonitorInfo* monitors = XRRGetMonitors(dpy, root, True, &count);
    if (!monitors) return whole;
    PixelRect chosen = whole;
    for (int i = 0; i < count; ++i) {
        // The first monitor stands until one marked primary replaces it, so a setup without a
        // primary still gets a real monitor rather than the whole root.
        if (i == 0 || monitors[i].primary)
            chosen = {monitors[i].x, monitors[i].y, monitors[i].width, monitors[i].height};
        if (monitors[i].primary) break;
    }
    XRRFreeMonitors(monitors);
    return chosen.width > 0 && chosen.height > 0 ? chosen : whole;
}

}  // namespace

std::optional<double> scaleFromResources(const std::string& resources) {
    constexpr std::string_view key = "Xft.dpi:";
    std::size_t at = 0;
    while ((at = resources.find(key, at)) != std::string::npos) {
        // The key counts only at the start of a line, so a longer name ending in it is passed
        // over. The first such line decides: 144 gives 1.5, while text or a value outside 24 to
        // 960 gives nothing.
        if (at == 0 || resources[at - 1] == '\n') {
            const char* start = resources.c_str() + at + key.size();
            char* end = nullptr;
            double dpi = std::strtod(start, &end);
            if (end != start && dpi >= 24 && dpi <= 960) return dpi / 96.0;
            return std::nullopt;
        }
        at += key.size();
    }
    return std::nullopt;
}

std::optional<X11DisplayFacts> probeX11Display(std::string& problem) {
    const char* name = std::getenv("DISPLAY");
    if (!name || !*name) {
        problem = "no X11 display to show the dock on (DISPLAY is not set)";
        return std::nullopt;
    }
    std::unique_ptr<Display, int (*)(Display*)> dpy(XOpenDisplay(nullptr), XCloseDisplay);
    if (!dpy) {
        problem = std::string("cannot open the X11 display \"") + name + "\"";
        return std::nullopt;
    }
    auto previous = XSetErrorHandler(ignoreErrors);
    X11DisplayFacts facts;
    facts.name = name;
    int screen = DefaultScreen(dpy.get());
    Window root = RootWindow(dpy.get(), screen);
    facts.rootWidth = DisplayWidth(dpy.get(), screen);
    facts.rootHeight = DisplayHeight(dpy.get(), screen);
    facts.primaryMonitor = primaryMonitor(dpy.get(), root, facts.rootWidth, facts.rootHeight);
    facts.windowManager = windowManagerRuns(dpy.get(), root);
    std::string selection = "_NET_WM_CM_S" + std::to_string(screen);
    facts.compositor = XGetSelectionOwner(dpy.get(), XInternAtom(dpy.get(), selection.c_str(), False)) != None;
    if (const char* resources = XResourceManagerString(dpy.get())) facts.xftScale = scaleFromResources(resources);
    XVisualInfo visual;
    if (XMatchVisualInfo(dpy.get(), screen, 32, TrueColor, &visual)) facts.argbVisual = visual.visualid;
    // X errors arrive asynchronously. Syncing brings in those still outstanding while ignoreErrors
    // is installed; restored earlier, the previous handler would receive them.
    XSync(dpy.get(), False);
    XSetErrorHandler(previous);
    return facts;
}

}  // namespace desktop
