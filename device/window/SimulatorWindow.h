// The desktop window the simulated screen is shown in (SDL2): one streaming
// texture the size of the frame, drawn by SDL's software renderer into the
// window at whatever size the user gives it (the frame's proportions kept,
// mouse positions given in frame pixels); no GPU driver is loaded for what
// is only a copy of pixels drawn on the CPU. The window never opens larger than the display; with
// ORRERY_WINDOW_HALF=left or right it opens in that half of the display
// (two applications side by side).
#pragma once

#include "device/window/ScreenFrames.h"
#include "platform/ui/Geometry.h"
#include "platform/ui/Image.h"

#include <memory>
#include <string>
#include <vector>

struct SDL_Window;
struct SDL_Renderer;
struct SDL_Texture;

namespace device {

// Copies the frame's premultiplied pixels into a streaming ARGB8888 texture
// of its size; false when the texture cannot be locked.
bool copyFrameIntoTexture(SDL_Texture* texture, const ui::Image& frame);
// Seconds between refreshes of the display the window is on, by its display
// mode; 0 when the display does not say.
double displayRefreshInterval(SDL_Window* window);

class SimulatorWindow {
public:
    // Window pixels per point that show a screen of `points` whole on the
    // display (or its half), at most 2; 1 when no display answers.
    static double scaleThatFits(ui::Size points);
    // Nothing when no display can be opened; `problem` says why.
    static std::unique_ptr<SimulatorWindow> open(const std::string& title, int pixelWidth, int pixelHeight,
                                                 std::string& problem);
    ~SimulatorWindow();
    SimulatorWindow(const SimulatorWindow&) = delete;
    SimulatorWindow& operator=(const SimulatorWindow&) = delete;

    void setTitle(const std::string& title);
    // Shows the image; when its size differs (a rotation) the window takes
    // the new proportions first. Only the `damage` boxes, where the image
    // differs from the one shown before, are copied. False when the texture
    // cannot be made.
    bool present(const ui::Image& frame, const std::vector<render::PixelBox>& damage);
    // The window lost its pixels (exposed, resized): the next present copies all.
    void repaintWhole() { shown_.forget(); }
    double refreshInterval() const { return displayRefreshInterval(window_); }
    // The descriptor that becomes readable when window events arrive, or -1
    // when the video driver has none to offer.
    int eventDescriptor() const;

private:
    SimulatorWindow(SDL_Window* window, SDL_Renderer* renderer) : window_(window), renderer_(renderer) {}
    bool ensureTexture(int width, int height);

    SDL_Window* window_;
    SDL_Renderer* renderer_;
    SDL_Texture* texture_ = nullptr;
    int width_ = 0, height_ = 0;
    std::string title_;
    ShownFrame shown_;
};

}  // namespace device
