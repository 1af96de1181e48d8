#include "device/window/SimulatorWindow.h"

#include "platform/render/Compositor.h"

#include <SDL.h>

#include <cstdlib>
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
    SDL_Renderer* renderer = SDL_CreateRenderer(window, -1, 0);
    if (!renderer) renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
    if (!renderer) {
        problem = std::string("cannot draw into the window: ") + SDL_GetError();
        SDL_DestroyWindow(window);
        SDL_Quit();
        return nullptr;
    }
    return std::unique_ptr<SimulatorWindow>(new SimulatorWindow(window, renderer));
}

SimulatorWindow::~SimulatorWindow() {
    if (texture_) SDL_DestroyTexture(texture_);
    SDL_DestroyRenderer(renderer_);
    SDL_DestroyWindow(window_);
    SDL_Quit();
}

bool SimulatorWindow::ensureTexture(int width, int height) {
    if (texture_ && width == width_ && height == height_) return true;
    if (texture_) SDL_DestroyTexture(texture_);
    SDL_SetWindowSize(window_, width, height);
    texture_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STREAMING, width, height);
    width_ = width;
    height_ = height;
    return texture_ != nullptr;
}

bool SimulatorWindow::present(const ui::Image& frame) {
    if (!ensureTexture(frame.pixelWidth(), frame.pixelHeight())) return false;
    void* pixels = nullptr;
    int pitch = 0;
    if (SDL_LockTexture(texture_, nullptr, &pixels, &pitch) != 0) return false;
    render::fillRGBA(frame, static_cast<std::uint8_t*>(pixels), std::size_t(pitch));
    SDL_UnlockTexture(texture_);
    SDL_RenderClear(renderer_);
    SDL_RenderCopy(renderer_, texture_, nullptr, nullptr);
    SDL_RenderPresent(renderer_);
    return true;
}

}  // namespace device
