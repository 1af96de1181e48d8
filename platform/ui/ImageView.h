// A view that shows an image.
#pragma once

#include "platform/ui/Image.h"
#include "platform/ui/View.h"

namespace ui {

enum class ContentMode { scaleToFill, aspectFit, aspectFill, center };

class ImageView : public View {
public:
    using Ptr = std::shared_ptr<ImageView>;
    explicit ImageView(Rect frame = {}) : View(frame) { setUserInteractionEnabled(false); }
    // Sized to the image (in points) at the origin.
    explicit ImageView(Image::Ptr image);
    static Ptr make(Rect frame = {}) { return std::make_shared<ImageView>(frame); }
    const char* className() const override { return "UIImageView"; }

    const Image::Ptr& image() const { return image_; }
    void setImage(Image::Ptr image) { setDrawn(image_, std::move(image)); }
    ContentMode contentMode() const { return contentMode_; }
    void setContentMode(ContentMode m) { setDrawn(contentMode_, m); }

    // Where the image is drawn in bounds coordinates under the content mode;
    // empty without an image.
    Rect imageRect() const;
    // The image's size in points (zero without one).
    Size sizeThatFits(Size size) const override;
    // The image's size in points; none without an image.
    Size intrinsicContentSize() const override;

private:
    Image::Ptr image_;
    ContentMode contentMode_ = ContentMode::scaleToFill;
};

}  // namespace ui
