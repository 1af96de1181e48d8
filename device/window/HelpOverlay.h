// The simulator's on-screen help: the window's controls in a box over the
// dimmed screen. A key shows and hides it; the first start of each simulator
// on a device root shows it once (remembered in the device root).
#pragma once

#include "platform/render/Compositor.h"
#include "platform/ui/View.h"

#include <string>
#include <vector>

namespace device {

class HelpOverlay {
public:
    // One line per control, e.g. "drag the dock: scroll it".
    HelpOverlay(std::string title, std::vector<std::string> lines, ui::Size screen);

    // True the first time it is asked for `simulator` on this device root.
    static bool firstStart(const std::string& simulator);

    ui::Size screen() const { return screen_; }
    void drawOver(const ui::Image::Ptr& frame, double time, render::Compositor& compositor) const;

private:
    ui::Size screen_;
    ui::View::Ptr root_;
};

}  // namespace device
