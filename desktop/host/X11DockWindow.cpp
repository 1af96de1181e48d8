/*
 * Opens an SDL window as a dock on X11, writes the window manager properties on it, copies
 * finished frames into it and reads back what the X server reports. Opening goes in a fixed order:
 * hints, SDL_Init, window, renderer, properties, and only then the window is shown. Later calls
 * ask SDL for the Display and Window afresh instead of keeping them, so they reach the X window
 * SDL holds at that moment. SDL owns that connection, and the destructor shuts SDL down.
 */
#include "desktop/host/X11DockWindow.h"

#include "device/window/SimulatorWindow.h"

#include <SDL.h>
#include <SDL_syswm.h>
#include <X11/Xatom.h>
#include <X11/Xlib.h>

#include <cstdio>
#include <vector>

namespace desktop {
namespace {

// A null display means SDL gave no X11 handles; callers test it before any Xlib call.
struct X11Handles {
    Display* display = nullptr;
    Window window = 0;
};

X11Handles handlesOf(SDL_Window* window) {
    SDL_SysWMinfo info;
    // SDL compares this version to learn which layout of the struct the caller was built with, so
    // it must be set before the call.
    SDL_VERSION(&info.version);
    if (!SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) return {};
    return {info.info.x11.display, info.info.x11.window};
}

Atom atom(Display* dpy, const char* name) { return XInternAtom(dpy, name, False); }

void setCardinals(Display* dpy, Window w, const char* name, const std::vector<long>& values) {
    // Format 32 means an array of long to Xlib, even where long has 64 bits, so the values must
    // not be packed into 32-bit integers.
    XChangeProperty(dpy, w, atom(dpy, name), XA_CARDINAL, 32, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(values.data()), int(values.size()));
}

void setAtoms(Display* dpy, Window w, const char* name, const std::vector<const char*>& names) {
    std::vector<Atom> atoms;
    for (const char* n : names) atoms.push_back(atom(dpy, n));
    XChangeProperty(dpy, w, atom(dpy, name), XA_ATOM, 32, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(atoms.data()), int(atoms.size()));
}

// Up to `count` 32-bit items of a property, as Xlib hands them (longs).
std::vector<long> readProperty(Display* dpy, Window w, const char* name, Atom type, long count) {
    Atom actual = None;
    int format = 0;
    unsigned long items = 0, after = 0;
    unsigned char* data = nullptr;
    std::vector<long> values;
    // A property of another type still gives Success but with zero items, so the caller gets an
    // empty list, just as for a missing property.
    if (XGetWindowProperty(dpy, w, atom(dpy, name), 0, count, False, type, &actual, &format, &items, &after, &data) ==
            Success &&
        data && format == 32)
        values.assign(reinterpret_cast<long*>(data), reinterpret_cast<long*>(data) + items);
    if (data) XFree(data);
    return values;
}

bool initVideo(const X11DisplayFacts& display, bool argb, std::string& problem) {
    SDL_SetHint(SDL_HINT_VIDEODRIVER, "x11");
    // Pixels drawn on the CPU reach X as they are, alpha included (the GL
    // path would make them opaque and re-create the window).
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    SDL_SetHint(SDL_HINT_X11_WINDOW_TYPE, "_NET_WM_WINDOW_TYPE_DOCK");
    SDL_SetHint(SDL_HINT_VIDEO_X11_NET_WM_BYPASS_COMPOSITOR, "0");
    // SDL takes the visual as text: an id of 90 becomes "0x5a". Without this hint SDL picks the
    // visual itself.
    if (argb) {
        char visual[32];
        std::snprintf(visual, sizeof visual, "0x%lx", display.argbVisual);
        SDL_SetHint(SDL_HINT_VIDEO_X11_WINDOW_VISUALID, visual);
    }
    if (SDL_Init(SDL_INIT_VIDEO) != 0) {
        problem = std::string("cannot open the dock window on ") + display.name + ": " + SDL_GetError();
        return false;
    }
    return true;
}

}  // namespace

std::unique_ptr<X11DockWindow> X11DockWindow::open(const X11DisplayFacts& display, const DockPlacement& placement,
                                                   std::string& problem) {
    // Alpha has a meaning only when a compositor blends the window, so the depth-32 visual is used
    // only when both are there.
    bool argb = display.compositor && display.argbVisual != 0;
    if (!initVideo(display, argb, problem)) return nullptr;
    const PixelRect& f = placement.frame;
    SDL_Window* window = SDL_CreateWindow(
        "Orrery", f.x, f.y, f.width, f.height,
        SDL_WINDOW_BORDERLESS | SDL_WINDOW_HIDDEN | SDL_WINDOW_SKIP_TASKBAR | SDL_WINDOW_ALWAYS_ON_TOP);
    SDL_Renderer* renderer = window ? SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE) : nullptr;
    // One test covers both failures, since a null window leaves the renderer null. The error text
    // is copied before the clean-up calls, which could change it.
    if (!renderer) {
        problem = std::string("cannot open the dock window: ") + SDL_GetError();
        if (window) SDL_DestroyWindow(window);
        SDL_Quit();
        return nullptr;
    }
    auto opened = std::unique_ptr<X11DockWindow>(new X11DockWindow(window, renderer, placement.scale, argb));
    // The renderer first: making it may replace the X window, and with it what was set on it.
    opened->reserveSpace(placement);
    SDL_ShowWindow(window);
    // A window manager may choose its own place when the window is mapped, so the position is
    // asked for again.
    SDL_SetWindowPosition(window, f.x, f.y);
    return opened;
}

void X11DockWindow::reserveSpace(const DockPlacement& placement) const {
    auto [dpy, w] = handlesOf(window_);
    if (!dpy) return;
    const auto& s = placement.strut;
    setCardinals(dpy, w, "_NET_WM_STRUT_PARTIAL", std::vector<long>(s.begin(), s.end()));
    // The first four strut values again, for window managers that do not read the partial form.
    setCardinals(dpy, w, "_NET_WM_STRUT", {s[0], s[1], s[2], s[3]});
    setCardinals(dpy, w, "_NET_WM_DESKTOP", {0xFFFFFFFFL});
    setAtoms(dpy, w, "_NET_WM_WINDOW_TYPE", {"_NET_WM_WINDOW_TYPE_DOCK"});
    // Writing this property directly counts only before the window is mapped; a mapped window has
    // to ask the window manager by message. That is why open calls this before SDL_ShowWindow.
    setAtoms(dpy, w, "_NET_WM_STATE",
             {"_NET_WM_STATE_STICKY", "_NET_WM_STATE_SKIP_TASKBAR", "_NET_WM_STATE_SKIP_PAGER", "_NET_WM_STATE_ABOVE"});
    XFlush(dpy);
}

X11DockWindow::~X11DockWindow() {
    // The texture belongs to the renderer and the renderer draws to the window, so they go in that
    // order.
    if (texture_) SDL_DestroyTexture(texture_);
    SDL_DestroyRenderer(renderer_);
    SDL_DestroyWindow(window_);
    SDL_Quit();
}

int X11DockWindow::eventDescriptor() const {
    auto handles = handlesOf(window_);
    return handles.display ? ConnectionNumber(handles.display) : -1;
}

bool X11DockWindow::eventsPending() const {
    auto handles = handlesOf(window_);
    // Events may already have been read from the socket into SDL's or Xlib's queue, where waiting
    // on the descriptor would not show them. QueuedAfterFlush also sends pending requests and
    // reads what has arrived, without blocking.
    return SDL_HasEvents(SDL_FIRSTEVENT, SDL_LASTEVENT) ||
           (handles.display && XEventsQueued(handles.display, QueuedAfterFlush) > 0);
}

bool X11DockWindow::present(const ui::Image& frame) {
    int width = frame.pixelWidth(), height = frame.pixelHeight();
    // The texture is kept between frames of one size. If making it fails, texture_ is null and the
    // next call tries again.
    if (!texture_ || width != width_ || height != height_) {
        if (texture_) SDL_DestroyTexture(texture_);
        texture_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING, width, height);
        if (!texture_) return false;
        // Premultiplied pixels go to X as they are: a compositor blends them.
        SDL_SetTextureBlendMode(texture_, SDL_BLENDMODE_NONE);
        width_ = width;
        height_ = height;
    }
    if (!device::copyFrameIntoTexture(texture_, frame)) return false;
    SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 0);
    SDL_RenderClear(renderer_);
    SDL_RenderCopy(renderer_, texture_, nullptr, nullptr);
    SDL_RenderPresent(renderer_);
    return true;
}

DockWindowFacts X11DockWindow::facts() const {
    DockWindowFacts facts;
    facts.scale = scale_;
    facts.argb = argb_;
    auto [dpy, w] = handlesOf(window_);
    if (!dpy) return facts;
    auto types = readProperty(dpy, w, "_NET_WM_WINDOW_TYPE", XA_ATOM, 8);
    if (!types.empty()) {
        char* name = XGetAtomName(dpy, Atom(types[0]));
        if (name) {
            facts.type = name;
            XFree(name);
        }
    }
    auto strut = readProperty(dpy, w, "_NET_WM_STRUT_PARTIAL", XA_CARDINAL, 12);
    for (std::size_t i = 0; i < strut.size() && i < facts.strut.size(); ++i) facts.strut[i] = strut[i];
    XWindowAttributes attributes;
    Window child = 0;
    int x = 0, y = 0;
    // The attributes give a position relative to the parent, which may be a window manager's
    // frame, so the window's origin is translated to root coordinates.
    if (XGetWindowAttributes(dpy, w, &attributes) &&
        XTranslateCoordinates(dpy, w, DefaultRootWindow(dpy), 0, 0, &x, &y, &child)) {
        facts.frame = {x, y, attributes.width, attributes.height};
        // The depth the server reports decides: with 24 the window has no alpha, even if it was
        // asked for.
        facts.argb = argb_ && attributes.depth == 32;
    }
    return facts;
}

}  // namespace desktop
