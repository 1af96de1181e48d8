/*
 * Builds a table row's cell and lays it out: a selection background, a content view with image,
 * title and detail, an accessory, and hairline separators. Setters that change the geometry store
 * their state and call setNeedsLayout; layoutSubviews then places everything from that state.
 * Selection and highlight skip layout and only change the alpha of the background. Editing state
 * feeds the same layout pass, which narrows the content from both sides and takes the accessory
 * out while editing lasts.
 */
#include "platform/ui/TableViewCell.h"

#include "platform/ui/Screen.h"

#include <cairo.h>

#include <algorithm>

namespace ui {

namespace {
constexpr double kTitleFontSize = 17;
constexpr double kSubtitleFontSize = 12;
constexpr double kDeselectDuration = 0.3;
const Color kSelectedGrey{217.0 / 255, 217.0 / 255, 217.0 / 255, 1};
const Color kDetailGrey{142.0 / 255, 142.0 / 255, 147.0 / 255, 1};
const Color kChevronGrey{199.0 / 255, 199.0 / 255, 204.0 / 255, 1};

// Drawn once, on first use and at the screen scale of that moment, then shared by the cells that
// show it. That works because its colour is fixed.
Image::Ptr chevron() {
    static const Image::Ptr image = Image::draw({8, 13}, Screen::main().scale(), [](cairo_t* cr) {
        cairo_set_source_rgba(cr, kChevronGrey.r, kChevronGrey.g, kChevronGrey.b, 1);
        cairo_set_line_width(cr, 2);
        cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
        cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
        cairo_move_to(cr, 1.5, 1.5);
        cairo_line_to(cr, 6.5, 6.5);
        cairo_line_to(cr, 1.5, 11.5);
        cairo_stroke(cr);
    });
    return image;
}

// Drawn anew on each call, since the colour becomes part of the image.
Image::Ptr checkmark(const Color& c) {
    return Image::draw({14, 11}, Screen::main().scale(), [&](cairo_t* cr) {
        cairo_set_source_rgba(cr, c.r, c.g, c.b, c.a);
        cairo_set_line_width(cr, 2);
        cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
        cairo_move_to(cr, 1.5, 6);
        cairo_line_to(cr, 5, 9.5);
        cairo_line_to(cr, 12.5, 1.5);
        cairo_stroke(cr);
    });
}

Label::Ptr makeLabel(double fontSize, const Color& color) {
    auto label = Label::make();
    label->setFontSize(fontSize);
    label->setTextColor(color);
    return label;
}
}  // namespace

TableViewCell::TableViewCell(TableViewCellStyle style, std::string reuseIdentifier)
    : style_(style), reuseIdentifier_(std::move(reuseIdentifier)), selectedBackground_(View::make()),
      contentView_(View::make()), textLabel_(makeLabel(kTitleFontSize, Color::black())),
      detailTextLabel_(makeLabel(style == TableViewCellStyle::subtitle ? kSubtitleFontSize : kTitleFontSize,
                                 style == TableViewCellStyle::subtitle ? Color::black() : kDetailGrey)),
      imageView_(ImageView::make()), topSeparator_(View::make()), bottomSeparator_(View::make()) {
    setBackgroundColor(Color::white());
    selectedBackground_->setBackgroundColor(kSelectedGrey);
    selectedBackground_->setAlpha(0);
    selectedBackground_->setUserInteractionEnabled(false);
    // Added before the content view so that the grey lies behind the texts and image.
    addSubview(selectedBackground_);
    addSubview(contentView_);
    detailTextLabel_->setTextAlignment(style == TableViewCellStyle::value1 ? TextAlignment::right : TextAlignment::left);
    for (const auto& v : std::initializer_list<View::Ptr>{imageView_, textLabel_, detailTextLabel_}) contentView_->addSubview(v);
    for (const auto& line : {topSeparator_, bottomSeparator_}) {
        line->setUserInteractionEnabled(false);
        line->setHidden(true);
        addSubview(line);
    }
}

// Only the colour and visibility change here; the inset is kept for the next layout. An inset of
// zero or less makes the bottom line span the full width.
void TableViewCell::setSeparators(bool top, double bottomInset, const Color& color) {
    topSeparator_->setHidden(!top);
    bottomSeparator_->setHidden(false);
    separatorInset_ = bottomInset;
    for (const auto& line : {topSeparator_, bottomSeparator_}) line->setBackgroundColor(color);
    setNeedsLayout();
}

TableViewCell::Ptr TableViewCell::make(TableViewCellStyle style, std::string reuseIdentifier) {
    return std::make_shared<TableViewCell>(style, std::move(reuseIdentifier));
}

void TableViewCell::prepareForReuse() {
    // Cleared before setSelected, whose call to showHighlight looks at both flags; a highlight
    // still set would keep the grey showing.
    highlighted_ = false;
    setSelected(false);
    hideDeleteConfirmation(false);
}

void TableViewCell::setAccessoryView(View::Ptr view) {
    if (accessoryView_ == view) return;
    if (accessoryView_) accessoryView_->removeFromSuperview();
    accessoryView_ = std::move(view);
    if (accessoryView_) addSubview(accessoryView_);
    setNeedsLayout();
}

// Passing the current type again is not a no-op: the mark is rebuilt, which tintColorDidChange
// relies on to recolour a checkmark. Types other than the two below leave no standard mark.
void TableViewCell::setAccessoryType(TableViewCellAccessoryType type) {
    accessoryType_ = type;
    if (standardAccessory_) standardAccessory_->removeFromSuperview();
    standardAccessory_.reset();
    if (type == TableViewCellAccessoryType::disclosureIndicator || type == TableViewCellAccessoryType::checkmark) {
        auto mark = std::make_shared<ImageView>(type == TableViewCellAccessoryType::checkmark ? checkmark(tintColor()) : chevron());
        standardAccessory_ = mark;
        addSubview(mark);
    }
    setNeedsLayout();
}

// A custom view takes precedence over the standard mark; null when there is neither.
View* TableViewCell::shownAccessory() const {
    if (accessoryView_) return accessoryView_.get();
    return standardAccessory_.get();
}

void TableViewCell::tintColorDidChange() {
    if (accessoryType_ == TableViewCellAccessoryType::checkmark) setAccessoryType(accessoryType_);
}

void TableViewCell::setSelected(bool selected, bool animated) {
    selected_ = selected;
    showHighlight(animated);
}

void TableViewCell::setHighlighted(bool highlighted) {
    highlighted_ = highlighted;
    showHighlight(false);
}

void TableViewCell::showHighlight(bool animated) {
    // The two flags are independent, so ending a press leaves a selected row grey. With selection
    // style none the flags are still kept, but nothing shows.
    const bool shown = (selected_ || highlighted_) && selectionStyle_ != TableViewCellSelectionStyle::none;
    const float alpha = shown ? 1.0f : 0.0f;
    if (animated) View::animate(kDeselectDuration, [&] { selectedBackground_->setAlpha(alpha); });
    else View::performWithoutAnimation([&] { selectedBackground_->setAlpha(alpha); });
}

// While editing the accessory makes way for the editing views.
void TableViewCell::showAccessory(bool shown) {
    View* accessory = shownAccessory();
    if (!accessory) return;
    // The cell's own pointer keeps the accessory alive while it is out of the view tree, so it can
    // come back after editing.
    if (!shown) accessory->removeFromSuperview();
    else if (accessory->superview() != this) addSubview(accessory->self());
}

// Accessory at the right margin (editing views instead while editing);
// image, title and detail share the rest.
void TableViewCell::layoutSubviews() {
    const Rect b = bounds();
    selectedBackground_->setFrame(b);
    const double indent = editingIndent();
    // One device pixel: 0.5 points at scale 2.
    const double hairline = 1.0 / Screen::main().scale();
    topSeparator_->setFrame({b.minX(), b.minY(), b.width(), hairline});
    // An inset line moves along with the content when editing indents it: inset 15 and indent 40
    // start it at 55. A full-width line stays at 0.
    const double separatorLeft = separatorInset_ > 0 ? separatorInset_ + indent : 0;
    bottomSeparator_->setFrame({b.minX() + separatorLeft, b.maxY() - hairline, b.width() - separatorLeft, hairline});
    if (editing_) ensureEditingViews();
    layoutEditingViews(b);
    // Raised on each layout, because accessories and editing views added later would otherwise
    // cover the lines.
    for (const auto& line : {topSeparator_, bottomSeparator_}) bringSubviewToFront(line.get());
    double contentRight = b.maxX() - editingRightInset();
    showAccessory(!editing_);
    // shownAccessory still returns the view after showAccessory has removed it, so editing has to
    // be tested here too.
    if (View* accessory = shownAccessory(); !editing_ && accessory && !accessory->isHidden()) {
        const Size s = accessory->bounds().size;
        accessory->setFrame({b.maxX() - margin - s.width, b.midY() - s.height / 2, s.width, s.height});
        contentRight = accessory->frame().minX();
    }
    // In a 320 wide cell with a margin of 15, an 8 wide accessory starts at 297 and the content
    // ends there. The clamp keeps the width from going negative in a very narrow cell.
    const Rect content{b.minX() + indent, b.minY(), std::max(0.0, contentRight - b.minX() - indent), b.height()};
    contentView_->setFrame(content);

    double x = margin;
    if (imageView_->image()) {
        const Size s = imageView_->image()->size();
        // Images shrink to the row height in proportion but are not enlarged: 60 by 60 in a 44
        // high row becomes 44 by 44. The check on the next line avoids dividing by a zero height.
        const double h = std::min(s.height, content.height());
        const double w = s.height > 0 ? s.width * h / s.height : 0;
        imageView_->setFrame({x, (content.height() - h) / 2, w, h});
        x += w + margin;
    } else {
        imageView_->setFrame({x, content.height() / 2, 0, 0});
    }
    const double right = content.width() - margin;
    const double width = std::max(0.0, right - x);
    switch (style_) {
    case TableViewCellStyle::subtitle: {
        const double titleH = textLabel_->sizeThatFits({}).height, detailH = detailTextLabel_->sizeThatFits({}).height;
        // Centres the two lines as one block: heights 20 and 14 in a 44 high row start at 5. If
        // they are taller than the row, they overflow equally above and below.
        const double top = (content.height() - titleH - detailH) / 2;
        textLabel_->setFrame({x, top, width, titleH});
        detailTextLabel_->setFrame({x, top + titleH, width, detailH});
        break;
    }
    case TableViewCellStyle::value1:
    case TableViewCellStyle::value2: {
        // The detail takes its natural width first, up to all there is, and the title gets the
        // rest. With 290 available, a detail of 60 and a margin of 15, the title has 215. An empty
        // detail takes neither width nor gap.
        const double detailW = detailTextLabel_->text().empty() ? 0 : std::min(width, detailTextLabel_->sizeThatFits({}).width);
        detailTextLabel_->setFrame({right - detailW, 0, detailW, content.height()});
        textLabel_->setFrame({x, 0, std::max(0.0, width - detailW - (detailW > 0 ? margin : 0)), content.height()});
        break;
    }
    case TableViewCellStyle::defaultStyle:
        textLabel_->setFrame({x, 0, width, content.height()});
        detailTextLabel_->setFrame({x, 0, 0, 0});
        break;
    }
}

}  // namespace ui
