// The colour picker: a round hue and saturation map over a brightness
// slider. In the map the hue goes round counter-clockwise from red at the
// right, and the saturation grows from the grey centre out to the rim; the
// map shows its colours at the current brightness. The slider below runs
// from the lowest brightness allowed (brightnessMinimum) at its left to full
// brightness at its right. A touch that goes down in the map picks hue and
// saturation where it is and follows the finger (outside the rim: the rim's
// colour); one on the slider picks the brightness under the finger the same
// way. Every change of the colour by a touch sends ValueChanged; setColor
// sends nothing. Alpha is kept as given.
#pragma once

#include "platform/ui/Control.h"

#include <optional>

namespace ui {

class Image;

// Hue, saturation and brightness, each 0..1.
struct HSB {
    double hue = 0, saturation = 0, brightness = 0;
    bool operator==(const HSB&) const = default;
};
HSB hsbFromColor(const Color& c);
Color colorFromHSB(const HSB& hsb, double alpha = 1);

class ColorPickerView : public Control {
public:
    using Ptr = std::shared_ptr<ColorPickerView>;
    static constexpr double sliderHeight = 28;
    static constexpr double sliderGap = 16;
    static constexpr double defaultBrightnessMinimum = 0.2;
    explicit ColorPickerView(Rect frame = {});
    static Ptr make(Rect frame = {}) { return std::make_shared<ColorPickerView>(frame); }
    const char* className() const override { return "ColorPickerView"; }

    // The colour shown; a darker one than the slider allows shows at the
    // lowest brightness.
    Color color() const { return colorFromHSB(hsb_, alpha_); }
    void setColor(const Color& c);
    const HSB& hsb() const { return hsb_; }
    // 0..1; a brightness below a new minimum rises to it. A colour given and
    // not yet changed by a touch shows as near as the new limit allows, so a
    // limit lowered after setColor shows a darker colour given before it.
    double brightnessMinimum() const { return brightnessMinimum_; }
    void setBrightnessMinimum(double minimum);

    // Where the parts are, in the picker's bounds.
    Rect mapRect() const;
    Rect sliderRect() const;
    // The map point of a hue and saturation, the slider point of a brightness.
    Point pointForHueSaturation(double hue, double saturation) const;
    Point pointForBrightness(double brightness) const;
    const View& map() const { return *map_; }
    const View& cursor() const { return *cursor_; }
    const View& brightnessThumb() const { return *thumb_; }

    void layoutSubviews() override;

protected:
    bool beginTracking(Point p) override;
    void continueTracking(Point p) override { pick(p); }
    void endTracking(Point p) override { pick(p); }

private:
    enum class Part { none, map, slider };
    void pick(Point p);
    HSB picked(Point p) const;
    void show(const HSB& next);
    void drawMap();
    void drawSlider();
    void place();

    HSB hsb_{0, 0, 1};
    double alpha_ = 1;
    // The brightness of the colour last given, until a touch picks another.
    std::optional<double> givenBrightness_;
    double brightnessMinimum_ = defaultBrightnessMinimum;
    Part tracking_ = Part::none;
    // What the map image was drawn for: it is drawn again only when one changes.
    Size mapDrawnSize_;
    double mapDrawnBrightness_ = -1;
    View::Ptr map_, track_, cursor_, thumb_;
};

}  // namespace ui
