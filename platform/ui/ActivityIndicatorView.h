// The spinning activity indicator: twelve spokes fading round, turned by a
// repeating rotation animation while animating.
#pragma once

#include "platform/ui/View.h"

#include <optional>

namespace ui {

enum class ActivityIndicatorStyle { whiteLarge, white, gray };

class ActivityIndicatorView : public View {
public:
    using Ptr = std::shared_ptr<ActivityIndicatorView>;
    explicit ActivityIndicatorView(ActivityIndicatorStyle style = ActivityIndicatorStyle::white);
    static Ptr make(ActivityIndicatorStyle style = ActivityIndicatorStyle::white) {
        return std::make_shared<ActivityIndicatorView>(style);
    }
    const char* className() const override { return "UIActivityIndicatorView"; }

    ActivityIndicatorStyle style() const { return style_; }
    // The spokes' colour: the style's unless set.
    Color color() const;
    void setColor(std::optional<Color> c);

    void startAnimating();
    void stopAnimating();
    bool isAnimating() const { return animating_; }
    // Hidden while stopped (true by default).
    bool hidesWhenStopped() const { return hidesWhenStopped_; }
    void setHidesWhenStopped(bool h);

    // The style's size (20 points, 37 for whiteLarge).
    Size sizeThatFits(Size) const override;
    Size intrinsicContentSize() const override { return sizeThatFits({}); }
    void layoutSubviews() override;

private:
    void redraw();
    ActivityIndicatorStyle style_;
    std::optional<Color> color_;
    bool animating_ = false;
    bool hidesWhenStopped_ = true;
};

}  // namespace ui
