// The product's alerts on the desktop: each visible alert that no view shows
// (the dock's first-run warning) in a small window of its own, drawn only
// when it changes; a click on a button row dismisses the alert with that button.
#pragma once

#include "device/window/AlertOverlay.h"

#include <memory>
#include <optional>

struct SDL_Window;
struct SDL_Renderer;
union SDL_Event;

namespace desktop {

class AlertWindow {
public:
    static constexpr ui::Size kSize{300, 220};
    explicit AlertWindow(double scale) : scale_(scale), compositor_(scale) {}
    ~AlertWindow();
    AlertWindow(const AlertWindow&) = delete;
    AlertWindow& operator=(const AlertWindow&) = delete;

    // Opens, redraws or closes the window for the front-most visible alert
    // outside `screen`'s views.
    void update(const ui::Window& screen, double now);
    // True when the event belonged to the alert's window.
    bool handle(const SDL_Event& event);
    bool isOpen() const { return window_ != nullptr; }

private:
    void open();
    void close();
    void draw(double now);

    double scale_;
    render::Compositor compositor_;
    std::optional<device::AlertOverlay> overlay_;
    SDL_Window* window_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
    bool drawn_ = false;
};

}  // namespace desktop
