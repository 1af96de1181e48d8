// The dock window on an X11 display (SDL2 with the software framebuffer): a
// borderless window of type _NET_WM_WINDOW_TYPE_DOCK on every workspace,
// above the others, reserving its strip with _NET_WM_STRUT_PARTIAL, with a
// depth-32 visual under a compositing manager so that only the dock's own
// background covers the desktop.
#pragma once

#include "desktop/host/DockWindow.h"
#include "desktop/host/X11Display.h"

#include <memory>
#include <string>

struct SDL_Window;
struct SDL_Renderer;
struct SDL_Texture;

namespace desktop {

class X11DockWindow final : public DockWindow {
public:
    // Nothing when SDL cannot open the window; `problem` says why.
    static std::unique_ptr<X11DockWindow> open(const X11DisplayFacts& display, const DockPlacement& placement,
                                               std::string& problem);
    ~X11DockWindow() override;

    bool present(const ui::Image& frame) override;
    DockWindowFacts facts() const override;
    bool transparent() const override { return argb_; }
    int eventDescriptor() const override;
    bool eventsPending() const override;
    SDL_Window* sdlWindow() const { return window_; }

private:
    X11DockWindow(SDL_Window* window, SDL_Renderer* renderer, double scale, bool argb)
        : window_(window), renderer_(renderer), scale_(scale), argb_(argb) {}
    void reserveSpace(const DockPlacement& placement) const;

    SDL_Window* window_;
    SDL_Renderer* renderer_;
    SDL_Texture* texture_ = nullptr;
    int width_ = 0, height_ = 0;
    double scale_;
    bool argb_;
};

}  // namespace desktop
