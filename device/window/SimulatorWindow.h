// The desktop window the simulated screen is shown in (SDL2). Frames are drawn
// on the CPU, so they are shown through the window's own surface (SDL's
// software path, shared memory with X11): no GPU driver and its threads are
// loaded for what is only a copy.
#pragma once

#include "platform/ui/Image.h"

#include <memory>
#include <string>

struct SDL_Window;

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
    // (a rotation). False when the window's surface cannot be had.
    bool present(const ui::Image& frame);
    // The descriptor that becomes readable when window events arrive, or -1
    // when the video driver has none to offer.
    int eventDescriptor() const;

private:
    explicit SimulatorWindow(SDL_Window* window) : window_(window) {}

    SDL_Window* window_;
};

}  // namespace device
