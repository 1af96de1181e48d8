#include "device/window/SimulatorWindow.h"

#include <SDL.h>
#include <SDL_syswm.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <string>

namespace device {

std::unique_ptr<SimulatorWindow> SimulatorWindow::open(const std::string& title, int pixelWidth, int pixelHeight,
                                                       std::string& problem) {
    // Without a display SDL falls back to drivers that show nothing, and it
    // tries Wayland before X11 (warning when there is none). SDL_VIDEODRIVER,
    // when set, decides.
    if (!std::getenv("SDL_VIDEODRIVER") && !std::getenv("WAYLAND_DISPLAY")) {
        if (!std::getenv("DISPLAY")) {
            problem = "cannot open a window: no display is available (DISPLAY is not set)";
            return nullptr;
        }
        SDL_SetHint(SDL_HINT_VIDEODRIVER, "x11");
    }
    // SDL would show the surface through an OpenGL texture by default, loading
    // a GL driver (a software one and its threads where there is no GPU) for
    // what is a copy of pixels drawn on the CPU. SDL_FRAMEBUFFER_ACCELERATION
    // in the environment still decides when set.
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    if (SDL_Init(SDL_INIT_VIDEO) != 0) {
        problem = std::string("cannot open a window: ") + SDL_GetError();
        return nullptr;
    }
    SDL_Window* window = SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_UNDEFINED, SDL_WINDOWPOS_UNDEFINED, pixelWidth,
                                          pixelHeight, SDL_WINDOW_SHOWN);
    if (!window) {
        problem = std::string("cannot open a window: ") + SDL_GetError();
        SDL_Quit();
        return nullptr;
    }
    return std::unique_ptr<SimulatorWindow>(new SimulatorWindow(window));
}

SimulatorWindow::~SimulatorWindow() {
    SDL_DestroyWindow(window_);
    SDL_Quit();
}

int SimulatorWindow::eventDescriptor() const {
#if defined(SDL_VIDEO_DRIVER_X11)
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (SDL_GetWindowWMInfo(window_, &info) && info.subsystem == SDL_SYSWM_X11) return ConnectionNumber(info.info.x11.display);
#endif
    return -1;
}

bool SimulatorWindow::present(const ui::Image& frame) {
    int w = 0, h = 0;
    SDL_GetWindowSize(window_, &w, &h);
    if (w != frame.pixelWidth() || h != frame.pixelHeight()) SDL_SetWindowSize(window_, frame.pixelWidth(), frame.pixelHeight());
    SDL_Surface* surface = SDL_GetWindowSurface(window_);
    if (!surface) return false;
    const int width = std::min(surface->w, frame.pixelWidth()), height = std::min(surface->h, frame.pixelHeight());
    // Premultiplied pixels are the picture over black, which is what the window shows.
    if (surface->format->format == SDL_PIXELFORMAT_RGB888 || surface->format->format == SDL_PIXELFORMAT_ARGB8888) {
        for (int y = 0; y < height; ++y)
            std::memcpy(static_cast<std::uint8_t*>(surface->pixels) + std::size_t(y) * surface->pitch,
                        frame.data() + std::size_t(y) * frame.stride(), std::size_t(width) * 4);
    } else if (SDL_ConvertPixels(width, height, SDL_PIXELFORMAT_ARGB8888, frame.data(), frame.stride(),
                                 surface->format->format, surface->pixels, surface->pitch) != 0) {
        return false;
    }
    return SDL_UpdateWindowSurface(window_) == 0;
}

}  // namespace device
