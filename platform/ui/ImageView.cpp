/*
 * Places an image inside its view's bounds according to the content mode, and reports the image's
 * size in points for layout.
 */
#include "platform/ui/ImageView.h"

#include <algorithm>

namespace ui {

ImageView::ImageView(Image::Ptr image) : View(Rect{Point{}, image ? image->size() : Size{}}), image_(std::move(image)) {
    setUserInteractionEnabled(false);
}

// With a 100 by 50 image in 200 by 200 bounds at the origin, aspectFit takes the smaller factor,
// 2, and gives 200 by 100 at (0, 50). aspectFill takes the larger, 4, and gives 400 by 200 at
// (-100, 0), past the bounds.
Rect ImageView::imageRect() const {
    if (!image_) return {};
    const Rect b = bounds();
    const Size s = image_->size();
    if (contentMode_ == ContentMode::scaleToFill || s.width <= 0 || s.height <= 0) return b;
    double factor = 1.0;
    if (contentMode_ == ContentMode::aspectFit) factor = std::min(b.width() / s.width, b.height() / s.height);
    if (contentMode_ == ContentMode::aspectFill) factor = std::max(b.width() / s.width, b.height() / s.height);
    const Size drawn{s.width * factor, s.height * factor};
    return {b.midX() - drawn.width / 2, b.midY() - drawn.height / 2, drawn.width, drawn.height};
}

Size ImageView::sizeThatFits(Size) const { return image_ ? image_->size() : Size{}; }

Size ImageView::intrinsicContentSize() const {
    return image_ ? image_->size() : Size{ViewNoIntrinsicMetric, ViewNoIntrinsicMetric};
}

}  // namespace ui
