/*
 * Builds the help as a small view tree, a dimmed root holding one box with a heading and a body,
 * and composites it over finished frames. Measuring and layout happen once, in the constructor,
 * for one screen size, so a caller whose screen changes size needs a new object. Whether a
 * simulator has started before is kept apart from this, as a marker file.
 */
#include "device/window/HelpOverlay.h"

#include "platform/foundation/DeviceFiles.h"
#include "platform/render/Text.h"
#include "platform/ui/Label.h"

#include <algorithm>

namespace device {
namespace {

constexpr double kMargin = 16;
constexpr double kTitleSize = 17;
constexpr double kLineSize = 13;
constexpr double kLargestBox = 340;

// Measures at a height of 1e6, in effect unbounded, so the frame gets the wrapped text's full
// height. Its y of 0 is provisional: the constructor stacks the labels.
ui::Label::Ptr label(const std::string& text, double fontSize, ui::TextAlignment alignment, double width) {
    auto label = ui::Label::make();
    label->setFontSize(fontSize);
    label->setTextColor(ui::Color::white());
    label->setTextAlignment(alignment);
    label->setNumberOfLines(0);
    label->setText(text);
    label->setFrame({kMargin, 0, width, label->sizeThatFits({width, 1e6}).height});
    return label;
}

}  // namespace

// Asking leaves the marker behind, so the answer is used up whether or not the help is then shown.
bool HelpOverlay::firstStart(const std::string& simulator) {
    const std::string marker = "/var/mobile/Library/Simulator/" + simulator + ".help-shown";
    if (foundation::deviceFileExists(marker)) return false;
    foundation::createEmptyDeviceFile(marker);
    return true;
}

HelpOverlay::HelpOverlay(std::string title, std::vector<std::string> lines, ui::Size screen)
    : screen_(screen), root_(ui::View::make({{0, 0}, screen})) {
    // Comes before the labels, which measure their text as they are made.
    render::installTextMeasurer();
    root_->setBackgroundColor(ui::Color{0, 0, 0, 0.35});
    // A screen 375 wide gives a box of 340 and text of 308; one 320 wide gives 288 and 256.
    double boxWidth = std::min(kLargestBox, screen.width - 2 * kMargin);
    double textWidth = boxWidth - 2 * kMargin;
    auto box = ui::View::make();
    box->setBackgroundColor(ui::Color{0.12, 0.12, 0.14, 0.92});

    std::string text;
    for (const auto& line : lines) text += (text.empty() ? "" : "\n") + line;
    auto heading = label(title, kTitleSize, ui::TextAlignment::center, textWidth);
    auto body = label(text, kLineSize, ui::TextAlignment::left, textWidth);
    heading->setFrame({kMargin, kMargin, textWidth, heading->frame().height()});
    body->setFrame({kMargin, heading->frame().maxY() + 10, textWidth, body->frame().height()});
    box->addSubview(heading);
    box->addSubview(body);

    double boxHeight = body->frame().maxY() + kMargin;
    // A box taller than the screen starts at the top edge, so its heading stays visible.
    box->setFrame({{(screen.width - boxWidth) / 2, std::max(0.0, (screen.height - boxHeight) / 2)}, {boxWidth, boxHeight}});
    root_->addSubview(box);
}

void HelpOverlay::drawOver(const ui::Image::Ptr& frame, double time, render::Compositor& compositor) const {
    render::Canvas canvas(frame);
    compositor.draw(*root_, time, canvas, render::Homography::toPixels({0, 0}, compositor.scale()));
}

}  // namespace device
