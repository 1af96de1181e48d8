// A layer's own content, drawn with cairo in the layer's bounds coordinates:
// background colour (with rounded corners), the layer's contents image, an
// image view's image under its content mode, a label's text, the border.
#pragma once

#include "platform/ui/View.h"

#include <cairo.h>
#include <memory>
#include <optional>
#include <string>

namespace render {

// Everything paintContent draws from, so an earlier drawing of equal key can
// be reused. Images are held, so their identity stays unique while compared.
struct ContentKey {
    ui::Rect bounds;
    std::optional<ui::Color> background;
    double cornerRadius = 0;
    double borderWidth = 0;
    ui::Color borderColor;
    std::shared_ptr<const ui::Image> contents, image;
    int contentMode = 0;
    std::string text, fontName;
    double fontSize = 0, minimumScaleFactor = 0;
    int alignment = 0, numberOfLines = 0, baselineAdjustment = 0;
    bool adjustsFontSize = false;
    ui::Color textColor;
    bool operator==(const ContentKey&) const = default;
};
ContentKey contentKey(const ui::View& view, const ui::Rect& bounds);

// Whether the view draws anything of its own (children aside).
bool hasContent(const ui::View& view);
// The part of the bounds its own content can draw into: a label alone draws
// only where its text has ink.
ui::Rect contentArea(const ui::View& view, const ui::Rect& bounds);
// Draws it; `cr` maps the view's bounds coordinates (points) to its target.
void paintContent(cairo_t* cr, const ui::View& view, const ui::Rect& bounds);
// Draws `image` scaled into `rect` with bilinear filtering.
void paintImage(cairo_t* cr, const ui::Image& image, const ui::Rect& rect);
// Adds the bounds outline (rounded by the layer's corner radius) to the path.
void boundsPath(cairo_t* cr, const ui::Rect& bounds, double cornerRadius);

}  // namespace render
