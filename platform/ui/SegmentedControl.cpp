/*
 * A row of equal segments, of which at most one is selected, made of label subviews over a single
 * image drawn with cairo. A touch is remembered in pressed_ by beginTracking and becomes the
 * selection in touchUpInside, which then sends the events. Changes of titles or selection pass
 * through restyle, which colours the labels and calls redraw for the outline, dividers and fills.
 * Label frames are set at layout, which also redraws the image for the new size.
 */
#include "platform/ui/SegmentedControl.h"

#include "platform/ui/Image.h"
#include "platform/ui/Screen.h"

#include <cairo.h>

#include <algorithm>
#include <cmath>

namespace ui {

namespace {
constexpr double kFontSize = 13;
constexpr double kCornerRadius = 4;
constexpr double kLineWidth = 1;
constexpr double kTitlePadding = 12;
constexpr double kPressedAlpha = 0.15;
constexpr double kDisabledAlpha = 0.4;

void setSource(cairo_t* cr, const Color& c, double alpha = 1) { cairo_set_source_rgba(cr, c.r, c.g, c.b, c.a * alpha); }

// Cairo joins each arc to the previous one with a straight line, so four corners make the whole
// outline. The new sub-path keeps a line from being drawn from an earlier current point.
void roundedRect(cairo_t* cr, double x, double y, double w, double h, double r) {
    cairo_new_sub_path(cr);
    cairo_arc(cr, x + w - r, y + r, r, -M_PI / 2, 0);
    cairo_arc(cr, x + w - r, y + h - r, r, 0, M_PI / 2);
    cairo_arc(cr, x + r, y + h - r, r, M_PI / 2, M_PI);
    cairo_arc(cr, x + r, y + r, r, M_PI, 3 * M_PI / 2);
    cairo_close_path(cr);
}
}  // namespace

SegmentedControl::SegmentedControl(std::vector<std::string> titles, Rect frame) : Control(frame) {
    setTitles(titles);
}

void SegmentedControl::setTitles(const std::vector<std::string>& titles) {
    for (const auto& label : labels_) label->removeFromSuperview();
    labels_.clear();
    for (const auto& title : titles) {
        auto label = Label::make();
        label->setText(title);
        label->setFontSize(kFontSize);
        label->setTextAlignment(TextAlignment::center);
        label->setAdjustsFontSizeToFitWidth(true);
        label->setMinimumScaleFactor(0.5);
        label->setUserInteractionEnabled(false);
        addSubview(label);
        labels_.push_back(label);
    }
    // The selection survives new titles as long as its index still exists: with segment 2
    // selected, going to two titles clears it.
    if (selected_ >= numberOfSegments()) selected_ = noSegment;
    restyle();
    // The new labels get their frames at the next layout, also when our own frame stays the same.
    setNeedsLayout();
}

std::string SegmentedControl::titleForSegmentAtIndex(std::int64_t index) const {
    return index >= 0 && index < numberOfSegments() ? labels_[std::size_t(index)]->text() : "";
}

void SegmentedControl::setTitle(std::string title, std::int64_t index) {
    if (index < 0 || index >= numberOfSegments()) return;
    labels_[std::size_t(index)]->setText(std::move(title));
}

void SegmentedControl::setSelectedSegmentIndex(std::int64_t index) {
    // Any index out of range, negative ones included, clears the selection. No event is sent,
    // unlike for a tap.
    selected_ = index >= 0 && index < numberOfSegments() ? index : noSegment;
    restyle();
}

Rect SegmentedControl::rectForSegmentAtIndex(std::int64_t index) const {
    if (index < 0 || index >= numberOfSegments()) return {};
    const Rect b = bounds();
    const double w = b.width() / double(numberOfSegments());
    return {b.minX() + w * double(index), b.minY(), w, b.height()};
}

std::int64_t SegmentedControl::segmentAtPoint(Point p) const {
    const Rect b = bounds();
    if (numberOfSegments() == 0 || b.width() <= 0 || p.y < b.minY() || p.y > b.maxY()) return noSegment;
    if (p.x < b.minX() || p.x > b.maxX()) return noSegment;
    // In a width of 300 with 3 segments, x = 150 gives 1. The right edge itself gives 3, which the
    // clamp below brings back to the last segment.
    const auto i = std::int64_t(std::floor((p.x - b.minX()) / b.width() * double(numberOfSegments())));
    return std::clamp<std::int64_t>(i, 0, numberOfSegments() - 1);
}

Size SegmentedControl::sizeThatFits(Size) const {
    double widest = 0;
    for (const auto& label : labels_) widest = std::max(widest, label->sizeThatFits({}).width);
    // Segments are equally wide, so the longest title sets the width of each: a widest title of 40
    // in 3 segments gives 3 * (40 + 24) = 192.
    return {double(numberOfSegments()) * (widest + 2 * kTitlePadding), height};
}

bool SegmentedControl::beginTracking(Point p) {
    // The segment is fixed where the touch starts; touchUpInside selects this one and does not
    // look at where the finger was lifted.
    pressed_ = segmentAtPoint(p);
    restyle();
    return false;
}

void SegmentedControl::touchUpInside() {
    const std::int64_t pressed = pressed_;
    pressed_ = noSegment;
    // A tap on the selected segment, or one that hit no segment, still sends TouchUpInside but not
    // ValueChanged.
    const bool changes = pressed != noSegment && pressed != selected_;
    if (changes) selected_ = pressed;
    restyle();
    unsigned events = ControlEvent::TouchUpInside;
    if (changes) events |= ControlEvent::ValueChanged;
    // Sent last, so that handlers already read the new selection and may change it again.
    sendActionsForControlEvents(events);
}

void SegmentedControl::layoutSubviews() {
    for (std::int64_t i = 0; i < numberOfSegments(); ++i)
        labels_[std::size_t(i)]->setFrame(rectForSegmentAtIndex(i).insetBy(4, 0));
    redraw();
}

Color SegmentedControl::outlineColor() const {
    Color c = tintColor();
    if (!isEnabled()) c.a *= kDisabledAlpha;
    return c;
}

void SegmentedControl::restyle() {
    const Color outline = outlineColor();
    for (std::int64_t i = 0; i < numberOfSegments(); ++i)
        labels_[std::size_t(i)]->setTextColor(i == selected_ ? Color::white() : outline);
    redraw();
}

// Outline, dividers and fills in one drawing, lines on whole pixels so they stay crisp.
void SegmentedControl::redraw() {
    const Size size = bounds().size;
    if (size.width <= 0 || size.height <= 0 || numberOfSegments() == 0) {
        // With no area or no segments the old image is dropped, which also avoids dividing by zero
        // segments below.
        layer().setContents(nullptr);
        return;
    }
    const Color outline = outlineColor();
    // The pressed segment's fill comes and goes with the highlight (the finger inside).
    const std::int64_t pressed = isHighlighted() ? pressed_ : noSegment;
    const double scale = Screen::main().scale();
    layer().setContents(Image::draw(size, scale, [&](cairo_t* cr) {
        // A stroke lies half on each side of its path. Moving the path in by half a line keeps the
        // outline wholly inside the image.
        const double inset = kLineWidth / 2;
        auto outlinePath = [&] {
            roundedRect(cr, inset, inset, size.width - kLineWidth, size.height - kLineWidth, kCornerRadius);
        };
        outlinePath();
        cairo_save(cr);
        // The clip keeps fills and dividers within the rounded corners. It also uses up the path,
        // so the outline is built again after the restore, when its outer half is no longer cut
        // off.
        cairo_clip(cr);
        const double w = size.width / double(numberOfSegments());
        for (std::int64_t i : {selected_, pressed}) {
            if (i == noSegment) continue;
            // The selected segment is filled in full and a pressed one only faintly, at 0.15 of
            // the outline's alpha.
            setSource(cr, outline, i == selected_ ? 1 : kPressedAlpha);
            cairo_rectangle(cr, w * double(i), 0, w, size.height);
            cairo_fill(cr);
        }
        setSource(cr, outline);
        for (std::int64_t i = 1; i < numberOfSegments(); ++i) {
            const double x = (std::round(w * double(i) * scale) + 0.5) / scale;
            cairo_move_to(cr, x, 0);
            cairo_line_to(cr, x, size.height);
        }
        cairo_set_line_width(cr, kLineWidth);
        cairo_stroke(cr);
        cairo_restore(cr);
        outlinePath();
        setSource(cr, outline);
        cairo_set_line_width(cr, kLineWidth);
        cairo_stroke(cr);
    }));
}

}  // namespace ui
