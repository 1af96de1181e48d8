// A layer's own content, drawn with cairo in the layer's bounds coordinates:
// background colour (with rounded corners), the layer's contents image, an
// image view's image under its content mode, a label's text.
#pragma once

#include "platform/ui/View.h"

#include <cairo.h>

namespace render {

// Whether the view draws anything of its own (children aside).
bool hasContent(const ui::View& view);
// Draws it; `cr` maps the view's bounds coordinates (points) to its target.
void paintContent(cairo_t* cr, const ui::View& view, const ui::Rect& bounds);
// Adds the bounds outline (rounded by the layer's corner radius) to the path.
void boundsPath(cairo_t* cr, const ui::Rect& bounds, double cornerRadius);

}  // namespace render
