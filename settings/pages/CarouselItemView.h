// The item view of the preview's carousel: an icon and, below it, a label.
#pragma once

#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/View.h"

#include <optional>
#include <string>

namespace settings::pages {

class CarouselItemView : public ui::View {
public:
    using Ptr = std::shared_ptr<CarouselItemView>;
    // 62 x 62, the icon filling it, the label hidden below it.
    CarouselItemView();
    static Ptr make() { return std::make_shared<CarouselItemView>(); }
    const char* className() const override { return "CarouselItemView"; }

    const ui::ImageView::Ptr& imageView() const { return imageView_; }
    void setImageView(ui::ImageView::Ptr view) { imageView_ = std::move(view); }
    const ui::Label::Ptr& label() const { return label_; }
    void setLabel(ui::Label::Ptr label) { label_ = std::move(label); }

    // Back to the look of a new view, so that a recycled view keeps nothing
    // of the item it showed before.
    void clear();
    // With a name the label shows it below the icon and the view grows to hold it.
    void showLabel(const std::string& name);
    // Behind the label when it shows, else as a glow around the icon.
    void highlight(const ui::Color& colour, bool labelShown);
    void setIconScale(double scale);

private:
    ui::ImageView::Ptr imageView_;
    ui::Label::Ptr label_;
};

}  // namespace settings::pages
