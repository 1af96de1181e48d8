// Compositing one pixel plane into another through a projective mapping:
// bilinear filtering, an opacity, and only the target pixels the source's
// quadrilateral covers.
#pragma once

#include "platform/render/Canvas.h"
#include "platform/render/Homography.h"

namespace render {

// Draws `source` (width x height pixels) OVER `target`, source pixel
// coordinates going to target pixel coordinates through `sourceToTarget`,
// with its alpha scaled by `opacity` (0..1). Nothing is drawn when a corner
// of the source lies at or behind the eye plane.
void composite(pixman_image_t* source, int width, int height, Canvas& target, const Homography& sourceToTarget,
               double opacity);

}  // namespace render
