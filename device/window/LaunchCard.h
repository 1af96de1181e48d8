// What the window shows of a launched application: its icon grows into a
// card over the whole screen, in the icon's colour, with the application's
// name; the home button at the card's foot (or the Home or Escape key) shrinks
// it back to the home screen. While it shows it takes every click.
#pragma once

#include "platform/render/Compositor.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"
#include "platform/ui/View.h"

#include <string>

namespace device {

class LaunchCard {
public:
    static constexpr double kGrowSeconds = 0.35;
    static constexpr double kShrinkSeconds = 0.25;
    static constexpr double kHomeButtonSize = 44;

    LaunchCard();

    // Grows the card out of `icon` (screen points) over a screen of `screen`.
    void show(const std::string& name, const ui::Image::Ptr& iconImage, ui::Rect icon, ui::Size screen);
    // Shrinks it back into the icon it grew from.
    void returnHome();
    // From the start of show() until returnHome() has shrunk it away.
    bool shown() const { return shown_; }
    const std::string& name() const { return name_->text(); }

    // A click while the card shows: on the home button it returns home (true).
    bool press(ui::Point onScreen);
    // The card over a frame of a screen of `screen` (it follows a rotation).
    void drawOver(const ui::Image::Ptr& frame, ui::Size screen, double time, render::Compositor& compositor);

private:
    void layOut(ui::Size screen);

    ui::View::Ptr root_;
    ui::View::Ptr card_;
    ui::View::Ptr content_;  // the icon, the name and the home button, at full size
    ui::View::Ptr artwork_;
    ui::Label::Ptr name_;
    ui::View::Ptr homeButton_;
    ui::Rect icon_;
    ui::Size screen_;
    bool shown_ = false;
    bool returning_ = false;
};

// The average colour of an image's visible pixels (grey for none).
ui::Color averageColour(const ui::Image& image);

}  // namespace device
