// The desktop window the simulated screen is shown in (SDL2): one streaming
// texture the size of the window, replaced by every frame.
#pragma once

#include "platform/ui/Image.h"

#include <memory>
#include <string>

struct SDL_Window;
struct SDL_Renderer;
struct SDL_Texture;

namespace device {

class SimulatorWindow {
public:
    // Nothing when no display can be opened; `problem` says why.
    static std::unique_ptr<SimulatorWindow> open(const std::string& title, int pixelWidth, int pixelHeight,
                                                 std::string& problem);
    ~SimulatorWindow();
    SimulatorWindow(const SimulatorWindow&) = delete;
    SimulatorWindow& operator=(const SimulatorWindow&) = delete;

    // Shows the image, resizing the window first when the image's size differs
    // (a rotation). False when the texture cannot be made.
    bool present(const ui::Image& frame);

private:
    SimulatorWindow(SDL_Window* window, SDL_Renderer* renderer) : window_(window), renderer_(renderer) {}
    bool ensureTexture(int width, int height);

    SDL_Window* window_;
    SDL_Renderer* renderer_;
    SDL_Texture* texture_ = nullptr;
    int width_ = 0, height_ = 0;
};

}  // namespace device
