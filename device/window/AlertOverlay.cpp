/*
 * Picks an alert that the home screen's window does not show, builds a separate view tree for it,
 * and draws that tree over a finished frame. The constructor does the whole layout once, moving a
 * running y down through title, message and buttons, so later changes to the alert's text need a
 * new overlay. Drawing and hit testing then only read the stored tree and button rows.
 */
#include "device/window/AlertOverlay.h"

#include "platform/render/Text.h"
#include "platform/ui/Label.h"

#include <algorithm>
#include <sstream>

namespace device {
namespace {

constexpr double kBoxWidth = 270;
constexpr double kMargin = 16;
constexpr double kButtonHeight = 44;
constexpr double kCornerRadius = 13;
constexpr double kHairline = 0.5;
constexpr double kTitleSize = 17;
constexpr double kMessageSize = 13;
const ui::Color kButtonText{0.0, 0.48, 1.0, 1.0};
const ui::Color kSeparator{0.75, 0.75, 0.78, 1.0};

// Measures with a throwaway label in practically unlimited space, so the width is that of the
// unwrapped text.
double textWidth(const std::string& text, double fontSize) {
    auto probe = ui::Label::make();
    probe->setFontSize(fontSize);
    probe->setText(text);
    return probe->sizeThatFits({1e6, 1e6}).width;
}

// Greedy word wrap: the label breaks lines only at '\n'.
std::string wrapped(const std::string& text, double fontSize, double width) {
    std::string out, line;
    std::istringstream paragraphs(text);
    for (std::string paragraph; std::getline(paragraphs, paragraph);) {
        std::istringstream words(paragraph);
        line.clear();
        for (std::string word; words >> word;) {
            std::string longer = line.empty() ? word : line + " " + word;
            // The empty-line test lets a word wider than the limit stand on a line of its own
            // instead of leaving a blank line before it.
            if (!line.empty() && textWidth(longer, fontSize) > width) {
                out += line + "\n";
                line = word;
            } else {
                line = longer;
            }
        }
        out += line + "\n";
    }
    // Removes the break added after the last paragraph. Empty text yields no paragraph, and
    // pop_back() on an empty string would be undefined.
    if (!out.empty()) out.pop_back();
    return out;
}

ui::Label::Ptr centredLabel(const std::string& text, double fontSize, double y, const ui::Color& colour) {
    auto label = ui::Label::make();
    label->setFontSize(fontSize);
    label->setTextColor(colour);
    label->setTextAlignment(ui::TextAlignment::center);
    label->setNumberOfLines(0);
    // Wraps to the width the frame gets: 270 less two margins of 16 is 238 points.
    label->setText(wrapped(text, fontSize, kBoxWidth - 2 * kMargin));
    double height = label->sizeThatFits({kBoxWidth - 2 * kMargin, 1e6}).height;
    label->setFrame({kMargin, y, kBoxWidth - 2 * kMargin, height});
    return label;
}

}  // namespace

ui::AlertView::Ptr AlertOverlay::alertToDraw(const ui::Window& window) {
    auto visible = ui::AlertView::visibleAlerts();
    // Walks from the back of the list and skips alerts inside the given window, which that
    // window's own drawing covers.
    for (auto it = visible.rbegin(); it != visible.rend(); ++it)
        if ((*it)->window() != &window) return *it;
    return nullptr;
}

AlertOverlay::AlertOverlay(ui::AlertView::Ptr alert, ui::Size screen)
    : alert_(std::move(alert)), screen_(screen), root_(ui::View::make({{0, 0}, screen})) {
    // Must come before any label is made, because the layout below depends on measured text.
    render::installTextMeasurer();
    root_->setBackgroundColor(ui::Color{0, 0, 0, 0.4});
    auto box = ui::View::make();
    box->setBackgroundColor(ui::Color{0.97, 0.97, 0.97, 1.0});
    // A phone's alert is a rounded card with hairlines between its buttons.
    box->layer().setCornerRadius(kCornerRadius);
    box->setClipsToBounds(true);

    double y = kMargin + 4;
    if (!alert_->title().empty()) {
        auto title = centredLabel(alert_->title(), kTitleSize, y, ui::Color::black());
        box->addSubview(title);
        y = title->frame().maxY() + 4;
    }
    if (!alert_->message().empty()) {
        auto message = centredLabel(alert_->message(), kMessageSize, y, ui::Color::black());
        box->addSubview(message);
        y = message->frame().maxY();
    }
    y += kMargin;

    std::vector<ui::Rect> rowsInBox;
    for (std::int64_t i = 0; i < alert_->numberOfButtons(); ++i) {
        auto separator = ui::View::make({0, y, kBoxWidth, kHairline});
        separator->setBackgroundColor(kSeparator);
        box->addSubview(separator);
        // Starts a point below the separator's top, so a click in that point hits no button.
        ui::Rect row{0, y + 1, kBoxWidth, kButtonHeight - 1};
        // The y of 0 is provisional: the label's height must be known before it can be centred in
        // the row.
        auto title = centredLabel(alert_->buttonTitleAtIndex(i), kTitleSize, 0, kButtonText);
        double titleHeight = title->frame().height();
        title->setFrame({kMargin, row.origin.y + (row.height() - titleHeight) / 2, kBoxWidth - 2 * kMargin, titleHeight});
        box->addSubview(title);
        rowsInBox.push_back(row);
        y += kButtonHeight;
    }

    double boxHeight = y;
    // With no text and two buttons the height is 20 + 16 + 88 = 124, so on a 375 x 667 screen the
    // box starts at 52.5, 271.5. The lower bound of 0 keeps the top of an overly tall box on
    // screen.
    ui::Point origin{(screen.width - kBoxWidth) / 2, std::max(0.0, (screen.height - boxHeight) / 2)};
    box->setFrame({origin, {kBoxWidth, boxHeight}});
    root_->addSubview(box);
    // Rows are moved to screen coordinates only now, since the origin depends on the full height.
    for (auto row : rowsInBox) buttonRows_.push_back(row.offsetBy(origin.x, origin.y));
}

void AlertOverlay::drawOver(const ui::Image::Ptr& frame, double time, render::Compositor& compositor) const {
    render::Canvas canvas(frame);
    compositor.draw(*root_, time, canvas, render::Homography::toPixels({0, 0}, compositor.scale()));
}

std::optional<std::int64_t> AlertOverlay::buttonAt(ui::Point p) const {
    // One row was stored per button in order, so the row's position is the button index.
    for (std::size_t i = 0; i < buttonRows_.size(); ++i)
        if (buttonRows_[i].contains(p)) return std::int64_t(i);
    return std::nullopt;
}

}  // namespace device
