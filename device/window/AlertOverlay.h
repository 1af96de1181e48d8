// The alert box drawn over the home screen (in the window and in snapshots)
// for a visible alert that no view of the home screen shows: title, message
// and one row per button, on a dimmed screen. In the window a click on a row
// dismisses the alert with that button.
#pragma once

#include "platform/render/Compositor.h"
#include "platform/ui/AlertView.h"
#include "platform/ui/View.h"
#include "platform/ui/Window.h"

#include <cstdint>
#include <optional>
#include <vector>

namespace device {

class AlertOverlay {
public:
    // The front-most visible alert outside `window`'s view tree, or null.
    static ui::AlertView::Ptr alertToDraw(const ui::Window& window);

    AlertOverlay(ui::AlertView::Ptr alert, ui::Size screen);

    const ui::AlertView::Ptr& alert() const { return alert_; }
    ui::Size screen() const { return screen_; }
    // Covers the whole screen.
    const ui::View& view() const { return *root_; }
    // The index of the button row under a screen point, if any.
    std::optional<std::int64_t> buttonAt(ui::Point onScreen) const;
    // Draws the overlay over a frame of the screen rendered at the
    // compositor's scale.
    void drawOver(const ui::Image::Ptr& frame, double time, render::Compositor& compositor) const;

private:
    ui::AlertView::Ptr alert_;
    ui::Size screen_;
    ui::View::Ptr root_;
    std::vector<ui::Rect> buttonRows_;  // screen coordinates, by button index
};

}  // namespace device
