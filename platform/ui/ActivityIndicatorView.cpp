/*
 * Draws the spokes once into the layer's contents and leaves the turning to a rotation animation
 * on that layer, so spinning needs no redrawing. Changes of colour and layout passes go through
 * redraw, which renders the image afresh. Starting and stopping add and remove the animation under
 * one key, with a flag that makes repeated calls harmless.
 */
#include "platform/ui/ActivityIndicatorView.h"

#include "platform/ui/Image.h"
#include "platform/ui/Screen.h"

#include <cairo.h>

#include <cmath>
#include <limits>

namespace ui {

namespace {
constexpr int kSpokes = 12;
constexpr double kTurnDuration = 1.0;
const char* const kSpinKey = "spin";

// Twelve round-capped spokes, the one at twelve o'clock darkest, fading clockwise back round.
void drawSpokes(cairo_t* cr, Size size, const Color& c) {
    // For a 20 by 20 view r is 10: spokes run from 4.5 to 8.8 from the centre, 2 wide, and their
    // round caps reach 9.8, still inside the bounds.
    const double r = std::min(size.width, size.height) / 2;
    cairo_translate(cr, size.width / 2, size.height / 2);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_set_line_width(cr, r * 0.2);
    for (int i = 0; i < kSpokes; ++i) {
        // Alpha falls from the full value at i = 0 to 0.3125 of it at i = 11.
        cairo_set_source_rgba(cr, c.r, c.g, c.b, c.a * (1.0 - 0.75 * i / kSpokes));
        cairo_move_to(cr, 0, -r * 0.45);
        cairo_line_to(cr, 0, -r * 0.88);
        cairo_stroke(cr);
        // Rotations add up, so each spoke is drawn with the same upright line, 30 degrees on from
        // the last.
        cairo_rotate(cr, -2 * M_PI / kSpokes);
    }
}
}  // namespace

ActivityIndicatorView::ActivityIndicatorView(ActivityIndicatorStyle style) : style_(style) {
    setUserInteractionEnabled(false);
    setFrame({{}, sizeThatFits({})});
    // Matches the initial state: stopped, and hidden when stopped.
    setHidden(true);
}

Color ActivityIndicatorView::color() const {
    if (color_) return *color_;
    return style_ == ActivityIndicatorStyle::gray ? Color{0.5, 0.5, 0.5, 1} : Color::white();
}

void ActivityIndicatorView::setColor(std::optional<Color> c) {
    color_ = c;
    redraw();
}

Size ActivityIndicatorView::sizeThatFits(Size) const {
    return style_ == ActivityIndicatorStyle::whiteLarge ? Size{37, 37} : Size{20, 20};
}

void ActivityIndicatorView::startAnimating() {
    if (animating_) return;
    animating_ = true;
    setHidden(false);
    // A full turn ends where it began, so with the default linear timing the repeats join without
    // a jump.
    auto spin = BasicAnimation::make("transform.rotation.z", 0.0, 2 * M_PI);
    spin->setDuration(kTurnDuration);
    spin->setRepeatCount(std::numeric_limits<double>::infinity());
    layer().addAnimation(spin, kSpinKey);
    redraw();
}

void ActivityIndicatorView::stopAnimating() {
    if (!animating_) return;
    animating_ = false;
    layer().removeAnimationForKey(kSpinKey);
    if (hidesWhenStopped_) setHidden(true);
}

void ActivityIndicatorView::setHidesWhenStopped(bool h) {
    hidesWhenStopped_ = h;
    // Takes effect at once: passing false shows a stopped indicator, passing true hides it unless
    // it is animating.
    setHidden(h && !animating_);
}

void ActivityIndicatorView::layoutSubviews() { redraw(); }

void ActivityIndicatorView::redraw() {
    const Size size = bounds().size;
    const Color c = color();
    layer().setContents(Image::draw(size, Screen::main().scale(), [&](cairo_t* cr) { drawSpokes(cr, size, c); }));
}

}  // namespace ui
