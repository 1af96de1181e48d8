/*
 * Shows the current alert in a small SDL window of its own. update() is meant to be called
 * repeatedly: it follows the alert to draw, opens or closes the window to match, and paints when
 * drawn_ is false. handle() takes the window's events; an exposure clears drawn_, and a released
 * click on a button dismisses the alert, with the window left for the next update() to close or
 * reuse.
 */
#include "desktop/host/AlertWindow.h"

#include "device/window/SimulatorWindow.h"

#include <SDL.h>

#include <cmath>

namespace desktop {

AlertWindow::~AlertWindow() { close(); }

void AlertWindow::update(const ui::Window& screen, double now) {
    auto alert = device::AlertOverlay::alertToDraw(screen);
    if (!alert) {
        overlay_.reset();
        close();
        return;
    }
    // The overlay belongs to one alert, so a different alert gets a new overlay in the window
    // already open.
    if (!overlay_ || overlay_->alert() != alert) {
        overlay_.emplace(alert, kSize);
        drawn_ = false;
    }
    // If opening fails the window stays null, and the next update() tries again.
    if (!window_) open();
    if (window_ && !drawn_) draw(now);
}

void AlertWindow::open() {
    // The dock's window type is a hint SDL reads at creation: this one is a dialog.
    SDL_SetHint(SDL_HINT_X11_WINDOW_TYPE, "_NET_WM_WINDOW_TYPE_DIALOG");
    // The size is in points and scaled to pixels: 300 by 220 at scale 1.5 gives 450 by 330. draw()
    // rounds the same way, so the frame fills the window without stretching.
    window_ = SDL_CreateWindow("Orrery", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                               int(std::lround(kSize.width * scale_)), int(std::lround(kSize.height * scale_)),
                               SDL_WINDOW_SHOWN | SDL_WINDOW_ALWAYS_ON_TOP);
    // Hints are global to the process, so the dock type is put back for windows created later.
    SDL_SetHint(SDL_HINT_X11_WINDOW_TYPE, "_NET_WM_WINDOW_TYPE_DOCK");
    renderer_ = window_ ? SDL_CreateRenderer(window_, -1, SDL_RENDERER_SOFTWARE) : nullptr;
    // A window without a renderer is closed again, so an open window implies a renderer and draw()
    // need not check.
    if (!renderer_) close();
    drawn_ = false;
}

void AlertWindow::close() {
    if (renderer_) SDL_DestroyRenderer(renderer_);
    if (window_) SDL_DestroyWindow(window_);
    renderer_ = nullptr;
    window_ = nullptr;
}

void AlertWindow::draw(double now) {
    auto frame =
        ui::Image::make(int(std::lround(kSize.width * scale_)), int(std::lround(kSize.height * scale_)), scale_);
    overlay_->drawOver(frame, now, compositor_);
    SDL_Texture* texture = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING,
                                             frame->pixelWidth(), frame->pixelHeight());
    // drawn_ stays false on a failure, so the next update() draws again.
    if (!texture) return;
    if (device::copyFrameIntoTexture(texture, *frame)) {
        SDL_RenderCopy(renderer_, texture, nullptr, nullptr);
        SDL_RenderPresent(renderer_);
        drawn_ = true;
    }
    SDL_DestroyTexture(texture);
}

bool AlertWindow::handle(const SDL_Event& event) {
    if (!window_) return false;
    Uint32 id = SDL_GetWindowID(window_);
    switch (event.type) {
    case SDL_WINDOWEVENT:
        if (event.window.windowID != id) return false;
        if (event.window.event == SDL_WINDOWEVENT_EXPOSED) drawn_ = false;
        return true;
    case SDL_MOUSEBUTTONUP:
        if (event.button.windowID != id) return false;
        // Event positions are divided by the scale to get the overlay's points: at scale 1.5,
        // (225, 165) becomes (150, 110). A click off the buttons is still consumed.
        if (overlay_)
            if (auto button = overlay_->buttonAt({event.button.x / scale_, event.button.y / scale_}))
                overlay_->alert()->dismissWithButtonIndex(*button);
        return true;
    case SDL_MOUSEBUTTONDOWN: return event.button.windowID == id;
    case SDL_MOUSEMOTION: return event.motion.windowID == id;
    }
    return false;
}

}  // namespace desktop
