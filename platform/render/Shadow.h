// Layer shadows: the alpha of a flattened layer, blurred, tinted and drawn
// beneath it.
#pragma once

#include "platform/render/Canvas.h"
#include "platform/ui/Geometry.h"

#include <cstdint>

namespace render {

struct ShadowStyle {
    ui::Color color;       // straight colour; its alpha is multiplied by `opacity`
    double opacity = 0;
    double blurRadius = 0;  // in pixels of the canvas
    ui::Point offset;       // in pixels of the canvas
    bool operator==(const ShadowStyle&) const = default;
};

bool isVisible(const ShadowStyle& shadow);
// How far (in pixels) a shadow reaches beyond the shape that casts it.
double shadowReach(const ShadowStyle& shadow);
// Puts the shadow of the canvas's current pixels beneath them.
void drawShadowBeneath(Canvas& canvas, const ShadowStyle& shadow);
// How many shadows drawShadowBeneath has blurred on this thread.
std::uint64_t shadowsBlurred();

}  // namespace render
