// Text with pango: fonts by the host's names through fontconfig's
// substitutes, at 72 dpi so one font point is one point of the layer.
#pragma once

#include "platform/ui/Geometry.h"
#include "platform/ui/Label.h"

#include <cairo.h>
#include <cstdint>
#include <string>

namespace render {

// The size of one line of text, in points.
ui::Size measureText(const std::string& text, const std::string& fontName, double fontSize);

// Draws the label's displayed lines into `cr` (user space = the label's
// bounds coordinates in points), vertically centred, aligned and clipped to
// the bounds, ending lines that do not fit with an ellipsis.
void drawLabelText(cairo_t* cr, const ui::Label& label);

// Where the label's displayed lines put ink (bounds coordinates, points),
// as drawLabelText draws them; empty when nothing is drawn.
ui::Rect textInkArea(const ui::Label& label);

// How many lines of text pango has laid out on this thread: text measured or
// drawn before is not laid out again.
std::uint64_t textLayoutsMade();

// Makes ui::Label measure with measureText (done when this library loads).
void installTextMeasurer();

}  // namespace render
