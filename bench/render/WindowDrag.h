// One frame of a window while a finger drags its content, as the simulator's
// window shows it: the finger moves, the layout pass, the frame drawn when
// due and presented in a real SDL window, at the scale that fits the display
// as the simulators choose it. Without SDL_VIDEODRIVER, SDL's offscreen
// "dummy" driver (1024 x 768) is used, so no display is needed; under an X
// server (SDL_VIDEODRIVER=x11) presenting includes the copy to the server.
#pragma once

#include "device/window/ScreenFrames.h"
#include "device/window/SimulatorWindow.h"
#include "platform/foundation/RunLoop.h"
#include "platform/ui/Gesture.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdlib>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace bench {

class WindowDrag {
public:
    using Touch = std::function<void(ui::TouchPhase, ui::Point)>;

    // `from`: where the finger goes down; it travels `travel` points to and
    // fro along `direction`, a little every frame.
    WindowDrag(ui::Size points, Touch touch, ui::Point from, ui::Point direction, double travel)
        : touch_(std::move(touch)), from_(from), direction_(direction), travel_(travel),
          scale_((setenv("SDL_VIDEODRIVER", "dummy", 0), device::SimulatorWindow::scaleThatFits(points))),
          frames_(scale_) {
        std::string problem;
        window_ = device::SimulatorWindow::open("bench", int(std::lround(points.width * scale_)),
                                                int(std::lround(points.height * scale_)), problem);
        if (!window_) problem_ = problem;
    }

    double scale() const { return scale_; }

    const std::string& problem() const { return problem_; }

    // One frame; false when it could not be drawn or presented.
    bool frame(const ui::Window& screen, const std::function<void()>& layout) {
        auto& loop = foundation::RunLoop::main();
        const int phase = step_++ % kFramesPerStroke;
        if (phase == 0) touch_(ui::TouchPhase::Began, along(0));
        loop.advanceBy(frames_.frameInterval());
        const bool last = phase + 1 == kFramesPerStroke;
        touch_(last ? ui::TouchPhase::Ended : ui::TouchPhase::Moved, along(double(phase + 1) / kFramesPerStroke));
        if (last) forward_ = !forward_;
        layout();
        return frames_.update(screen, loop.now(), [this](const ui::Image& image, const std::vector<render::PixelBox>& damage) {
            return window_->present(image, damage);
        });
    }

    std::uint64_t framesDrawn() const { return frames_.framesDrawn(); }

private:
    static constexpr int kFramesPerStroke = 30;

    // The finger's place a fraction of the way through this stroke.
    ui::Point along(double fraction) const {
        const double t = travel_ * (forward_ ? fraction : 1 - fraction);
        return {from_.x + direction_.x * t, from_.y + direction_.y * t};
    }

    Touch touch_;
    ui::Point from_, direction_;
    double travel_;
    double scale_;
    std::unique_ptr<device::SimulatorWindow> window_;
    device::ScreenFrames frames_;
    std::string problem_;
    int step_ = 0;
    bool forward_ = true;
};

}  // namespace bench
