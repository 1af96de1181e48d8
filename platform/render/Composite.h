// Compositing one pixel plane into another through a projective mapping:
// bilinear filtering, an opacity, and only the target pixels the source's
// quadrilateral covers.
#pragma once

#include "platform/render/Canvas.h"
#include "platform/render/Homography.h"

namespace render {

// A source plane of width x height pixels whose picture covers `content`
// (pixel coordinates); anything around it is transparent padding that only
// serves the filtering at the edges.
struct SourcePlane {
    pixman_image_t* image;
    int width, height;
    ui::Rect content;
};

// Draws the source OVER `target`, source pixel coordinates going to target
// pixel coordinates through `sourceToTarget`, with its alpha scaled by
// `opacity` (0..1). Only target pixels within half a pixel of the quad of the
// source's content, and inside the target's clip, are touched. Nothing is drawn when a corner of the source
// lies at or behind the eye plane.
void composite(const SourcePlane& source, Canvas& target, const Homography& sourceToTarget, double opacity);

}  // namespace render
