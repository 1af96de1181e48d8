/*
 * Builds the view tree of a compose sheet from its content, top down: the bar with its buttons and
 * title, a row for each field, then the wrapped text. Each step starts where the one before ended,
 * so the buttons are laid out before the title and the rows before the text. The result is the
 * sheet itself for a page, or a dimmed full-screen view holding it for a card.
 */
#include "platform/ui/ComposeSheet.h"

#include "platform/ui/Button.h"
#include "platform/ui/Control.h"
#include "platform/ui/Label.h"
#include "platform/ui/Screen.h"

#include <algorithm>

namespace ui {
namespace {

constexpr double kStatusBar = 20, kBar = 44, kFieldHeight = 44, kInset = 15, kMinButtonWidth = 44, kButtonPadding = 8;
constexpr double kCardMargin = 10, kCardTop = 90, kCardHeight = 220;
const Color kBarColour{0.97, 0.97, 0.97, 1};
const Color kSeparatorColour{200.0 / 255, 199.0 / 255, 204.0 / 255, 1};

// As wide as its title needs, as bar buttons are.
Button::Ptr barButton(const ComposeSheetButton& item, double x, double top) {
    auto button = Button::make(ButtonType::system, {x, top, 0, kBar});
    button->setTitle(item.title);
    // Measured only now, since the width depends on the title: 30 wide gives 30 + 2 * 8 = 46,
    // while 20 gives 36 and is raised to 44.
    button->setFrame({x, top, std::max(kMinButtonWidth, button->sizeThatFits({1e6, kBar}).width + 2 * kButtonPadding), kBar});
    // The handler owns a copy, as it outlives this call and perhaps the content. A tap calls it
    // unchecked, so each item needs an action.
    auto action = item.action;
    button->addTarget(ControlEvent::TouchUpInside, [action](Control&) { action(); });
    return button;
}

Label::Ptr textLabel(const std::string& text, Rect frame, double size) {
    auto label = Label::make(frame);
    label->setText(text);
    label->setFontSize(size);
    return label;
}

// The title centred on the bar as a navigation bar centres it, or, when the
// buttons leave too little room for that, centred in the room between them.
Label::Ptr barTitle(const std::string& text, double roomStart, double roomEnd, double barWidth, double top) {
    auto title = textLabel(text, {roomStart, top, roomEnd - roomStart, kBar}, 17);
    title->setFontName("HelveticaNeue-Medium");
    title->setTextAlignment(TextAlignment::center);
    // The wider side's inset, used on both sides, centres the title on the bar. With a bar of 320
    // and room from 60 to 250 it is 70, so a title up to 180 wide is centred at 160; a longer one
    // keeps the room's 190, centred at 155.
    const double inset = std::max(roomStart, barWidth - roomEnd);
    if (title->sizeThatFits({1e6, kBar}).width <= barWidth - 2 * inset)
        title->setFrame({inset, top, barWidth - 2 * inset, kBar});
    title->setAutoresizingMask(Autoresizing::FlexibleWidth);
    return title;
}

// Starts at the inset and runs to the right edge, using the sheet's width at the time of the call.
void addSeparator(View& sheet, double y) {
    auto line = View::make({kInset, y, sheet.bounds().width() - kInset, 0.5});
    line->setBackgroundColor(kSeparatorColour);
    line->setAutoresizingMask(Autoresizing::FlexibleWidth);
    sheet.addSubview(line);
}

}  // namespace

View::Ptr makeComposeSheet(const ComposeSheetContent& content) {
    const Rect screen = Screen::main().bounds();
    // A page leaves room for the status bar above its buttons; a card lies below it and needs
    // none.
    const double top = content.card ? 0 : kStatusBar;
    const double width = content.card ? screen.width() - 2 * kCardMargin : screen.width();
    auto sheet = View::make({0, 0, width, content.card ? kCardHeight : screen.height()});
    sheet->setBackgroundColor(Color::white());

    auto bar = View::make({0, 0, width, top + kBar});
    bar->setBackgroundColor(kBarColour);
    bar->setAutoresizingMask(Autoresizing::FlexibleWidth);
    double x = 4;
    for (const auto& item : content.leading) {
        auto button = barButton(item, x, top);
        bar->addSubview(button);
        x = button->frame().maxX();
    }
    auto trailing = barButton(content.trailing, 0, top);
    // Made at 0 to learn its width, then moved to end 4 points before the right edge: 50 wide on a
    // bar of 320 goes to 266.
    trailing->setFrame(trailing->frame().offsetBy(width - trailing->frame().width() - 4, 0));
    trailing->setAutoresizingMask(Autoresizing::FlexibleLeftMargin);
    bar->addSubview(trailing);
    bar->addSubview(barTitle(content.title, x, trailing->frame().minX(), width, top));
    sheet->addSubview(bar);
    addSeparator(*sheet, bar->frame().maxY());

    double y = bar->frame().maxY();
    for (const auto& field : content.fields) {
        sheet->addSubview(textLabel(field, {kInset, y, width - 2 * kInset, kFieldHeight}, 15));
        y += kFieldHeight;
        addSeparator(*sheet, y);
    }
    auto text = textLabel(content.text, {kInset, y + 10, width - 2 * kInset, 0}, 15);
    // Zero lines means no limit, and must be set before measuring so that the height covers the
    // wrapped text.
    text->setNumberOfLines(0);
    text->setFrame({kInset, y + 10, width - 2 * kInset, text->sizeThatFits({width - 2 * kInset, 0}).height});
    sheet->addSubview(text);
    if (!content.card) {
        sheet->setAutoresizingMask(Autoresizing::FlexibleWidth | Autoresizing::FlexibleHeight);
        return sheet;
    }
    auto dimmed = View::make(screen);
    dimmed->setBackgroundColor(Color{0, 0, 0, 0.4});
    dimmed->setAutoresizingMask(Autoresizing::FlexibleWidth | Autoresizing::FlexibleHeight);
    // Only now moved to its place in the dimmed view; the contents were laid out from the sheet's
    // own origin and stay as they are.
    sheet->setFrame({kCardMargin, kCardTop, width, kCardHeight});
    sheet->setAutoresizingMask(Autoresizing::FlexibleWidth);
    sheet->layer().setCornerRadius(10);
    // Cuts the bar to the rounded corners, and also any text that runs past the card's fixed
    // height.
    sheet->setClipsToBounds(true);
    dimmed->addSubview(sheet);
    return dimmed;
}

}  // namespace ui
