/*
 * Draws a round hue and saturation map above a brightness track and turns touches on them into a
 * colour. The colour is held as HSB in hsb_, so a hue survives while the saturation is zero.
 * beginTracking settles which part a touch drives, picked turns a point into a new HSB, and pick
 * hands a changed one to show before it sends ValueChanged. show redraws the track and lets place
 * move the knobs; setColor and setBrightnessMinimum go through it too, without an event. Map
 * images come from caches shared by the pickers.
 */
#include "platform/ui/ColorPickerView.h"

#include "platform/ui/Image.h"
#include "platform/ui/Screen.h"

#include <cairo.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <list>
#include <utility>

namespace ui {

namespace {
constexpr double kTrackHeight = 10;
constexpr double kCursorDiameter = 26;
constexpr double kCursorRing = 3;
constexpr double kThumbDiameter = 28;
// How far outside the map or the slider a touch still picks.
constexpr double kReach = 12;
const Color kRim{0, 0, 0, 0.12};

// The part above the next lower whole number, so negatives wrap round: -0.25 gives 0.75. A tiny
// negative can round to exactly 1, which colorFromHSB allows for.
double wrapUnit(double v) { return v - std::floor(v); }

// Packs alpha, red, green and blue from the high byte down, rounding each channel: {1, 0.5, 0}
// becomes 0xffff8000.
std::uint32_t opaquePixel(const Color& c) {
    auto channel = [](double v) { return std::uint32_t(std::lround(std::clamp(v, 0.0, 1.0) * 255)); };
    return 0xff000000u | channel(c.r) << 16 | channel(c.g) << 8 | channel(c.b);
}

void setSource(cairo_t* cr, const Color& c) { cairo_set_source_rgba(cr, c.r, c.g, c.b, c.a); }

// The last few images drawn, by what they were drawn for, shared by every
// picker: a page opened again finds its map drawn. Main thread only.
template <class Key, std::size_t kCapacity> class RecentImages {
public:
    // A hit moves its entry to the front and a miss adds one there, so the front is the answer
    // either way. When full, a miss first drops the back entry, the one unused for longest.
    template <class Draw> Image::Ptr get(const Key& key, Draw&& draw) {
        auto it = std::find_if(entries_.begin(), entries_.end(), [&](const auto& e) { return e.first == key; });
        if (it == entries_.end()) {
            if (entries_.size() == kCapacity) entries_.pop_back();
            entries_.emplace_front(key, draw());
        } else {
            entries_.splice(entries_.begin(), entries_, it);
        }
        return entries_.front().second;
    }

private:
    std::list<std::pair<Key, Image::Ptr>> entries_;  // the last used first
};

struct MapKey {
    Size size;
    double scale, brightness;
    bool operator==(const MapKey&) const = default;
};

void styleKnob(View& knob, double diameter) {
    knob.setUserInteractionEnabled(false);
    knob.setBounds({0, 0, diameter, diameter});
    knob.layer().setCornerRadius(diameter / 2);
    knob.layer().setShadowOpacity(0.3f);
    knob.layer().setShadowRadius(2);
    knob.layer().setShadowOffset({0, 1});
}
}  // namespace

HSB hsbFromColor(const Color& c) {
    const double high = std::max({c.r, c.g, c.b}), low = std::min({c.r, c.g, c.b}), span = high - low;
    HSB out{0, high > 0 ? span / high : 0, high};
    // A grey has no hue of its own and would divide by zero below, so its hue stays 0.
    if (span <= 0) return out;
    double sector;
    if (high == c.r) sector = (c.g - c.b) / span;
    else if (high == c.g) sector = 2 + (c.b - c.r) / span;
    else sector = 4 + (c.r - c.g) / span;
    // Between magenta and red the sector is negative: {1, 0, 0.5} gives -0.5, and -0.5 / 6 wraps
    // to about 0.917.
    out.hue = wrapUnit(sector / 6);
    return out;
}

Color colorFromHSB(const HSB& hsb, double alpha) {
    const double v = hsb.brightness, s = hsb.saturation;
    const double h = wrapUnit(hsb.hue) * 6;
    // A hue that wrapped to exactly 1 gives h = 6; held to sector 5 with f = 1, it still comes out
    // as the red of hue 0. Ordinarily f is the way through the sector: hue 0.25 gives h = 1.5,
    // sector 1, f = 0.5, and at full saturation and brightness {0.5, 1, 0}.
    const int sector = std::min(5, int(h));
    const double f = h - sector;
    const double p = v * (1 - s), q = v * (1 - s * f), t = v * (1 - s * (1 - f));
    switch (sector) {
    case 0: return {v, t, p, alpha};
    case 1: return {q, v, p, alpha};
    case 2: return {p, v, t, alpha};
    case 3: return {p, q, v, alpha};
    case 4: return {t, p, v, alpha};
    default: return {v, p, q, alpha};
    }
}

ColorPickerView::ColorPickerView(Rect frame)
    : Control(frame), map_(View::make()), track_(View::make()), cursor_(View::make()), thumb_(View::make()) {
    // The parts take no touches themselves, so these reach the control and its tracker. The order
    // added puts the cursor and thumb above the map and track.
    for (const auto& v : {map_, track_, cursor_, thumb_}) {
        v->setUserInteractionEnabled(false);
        addSubview(v);
    }
    styleKnob(*cursor_, kCursorDiameter);
    cursor_->layer().setBorderWidth(kCursorRing);
    cursor_->layer().setBorderColor(Color::white());
    styleKnob(*thumb_, kThumbDiameter);
    thumb_->setBackgroundColor(Color::white());
    show(hsb_);
}

void ColorPickerView::setColor(const Color& c) {
    alpha_ = c.a;
    HSB next = hsbFromColor(c);
    // Kept before the limit raises it: black under a minimum of 0.2 shows at 0.2, and drops back
    // to 0 if the minimum later becomes 0.
    givenBrightness_ = next.brightness;
    next.brightness = std::max(next.brightness, brightnessMinimum_);
    show(next);
}

// Until a touch picks another colour, the colour given is shown as near as
// the limit allows, whichever of the two was set first.
void ColorPickerView::setBrightnessMinimum(double minimum) {
    brightnessMinimum_ = std::clamp(minimum, 0.0, 1.0);
    HSB next = hsb_;
    // Once a touch has picked, no given brightness is left and the current one is the base: 0.5
    // raised to 0.7 by a minimum stays 0.7 when the minimum falls again.
    next.brightness = std::max(givenBrightness_.value_or(next.brightness), brightnessMinimum_);
    show(next);
}

// The map is a square as wide as fits above the slider, centred across the top.
Rect ColorPickerView::mapRect() const {
    const Rect b = bounds();
    // Bounds of 300 x 300 leave 300 - 28 - 16 = 256 for the side; bounds too low for the slider
    // give an empty map, not a negative one.
    const double side = std::max(0.0, std::min(b.width(), b.height() - sliderHeight - sliderGap));
    return {b.midX() - side / 2, b.minY(), side, side};
}

Rect ColorPickerView::sliderRect() const {
    const Rect map = mapRect();
    return {map.minX(), map.maxY() + sliderGap, map.width(), sliderHeight};
}

Point ColorPickerView::pointForHueSaturation(double hue, double saturation) const {
    const Rect map = mapRect();
    const double angle = wrapUnit(hue) * 2 * M_PI, r = std::clamp(saturation, 0.0, 1.0) * map.width() / 2;
    // The sine is subtracted because y grows downwards: hue 0.25 lies at the top. picked undoes
    // this mapping, so the two must change together.
    return {map.midX() + r * std::cos(angle), map.midY() - r * std::sin(angle)};
}

Point ColorPickerView::pointForBrightness(double brightness) const {
    const Rect slider = sliderRect();
    const double span = 1 - brightnessMinimum_;
    // With the minimum at 1 there is no range to divide by, and the thumb rests at the left.
    const double fraction = span > 0 ? std::clamp((brightness - brightnessMinimum_) / span, 0.0, 1.0) : 0;
    const double r = kThumbDiameter / 2;
    // The thumb's centre stays half a thumb inside each end. On a slider 256 wide with minimum
    // 0.2, brightness 0.6 is fraction 0.5, at 14 + 0.5 * 228 = 128 from the left.
    return {slider.minX() + r + fraction * std::max(0.0, slider.width() - 2 * r), slider.midY()};
}

bool ColorPickerView::beginTracking(Point p) {
    const Rect map = mapRect();
    const double reach = map.width() / 2 + kReach;
    // The two reaches overlap in the gap, and the map is asked first, so it wins there. The part
    // chosen holds for the whole touch, however far the finger strays.
    if (std::hypot(p.x - map.midX(), p.y - map.midY()) <= reach) tracking_ = Part::map;
    else if (sliderRect().insetBy(-kReach, -kReach).contains(p)) tracking_ = Part::slider;
    else tracking_ = Part::none;
    if (tracking_ == Part::none) return false;
    pick(p);
    return true;
}

HSB ColorPickerView::picked(Point p) const {
    HSB next = hsb_;
    if (tracking_ == Part::map) {
        const Rect map = mapRect();
        const double dx = p.x - map.midX(), dy = map.midY() - p.y, radius = map.width() / 2;
        if (radius <= 0) return next;
        next.saturation = std::min(1.0, std::hypot(dx, dy) / radius);
        // The exact centre has no angle, so the hue stays as it was.
        if (dx != 0 || dy != 0) next.hue = wrapUnit(std::atan2(dy, dx) / (2 * M_PI));
    } else if (tracking_ == Part::slider) {
        const Rect slider = sliderRect();
        const double usable = slider.width() - kThumbDiameter;
        // The inverse of pointForBrightness: a touch 128 along a slider 256 wide gives (128 - 14)
        // / 228 = 0.5, which is brightness 0.6 for a minimum of 0.2.
        const double fraction = usable > 0 ? std::clamp((p.x - slider.minX() - kThumbDiameter / 2) / usable, 0.0, 1.0) : 0;
        next.brightness = brightnessMinimum_ + fraction * (1 - brightnessMinimum_);
    }
    return next;
}

void ColorPickerView::pick(Point p) {
    const HSB next = picked(p);
    // A finger that moves without changing the colour, or lifts where it last picked, sends no
    // event.
    if (next == hsb_) return;
    givenBrightness_.reset();
    show(next);
    // Sent last, so that an action reading the colour gets the new one.
    sendActionsForControlEvents(ControlEvent::ValueChanged);
}

void ColorPickerView::show(const HSB& next) {
    hsb_ = next;
    drawSlider();
    place();
}

void ColorPickerView::layoutSubviews() {
    drawSlider();
    place();
}

void ColorPickerView::place() {
    const Rect map = mapRect(), slider = sliderRect();
    // The map depends on size and brightness alone, so a drag inside it only moves the cursor. The
    // initial drawn brightness of -1 makes the first call draw.
    if (map.size != mapDrawnSize_ || hsb_.brightness != mapDrawnBrightness_) drawMap();
    View::performWithoutAnimation([&] {
        map_->setFrame(map);
        track_->setFrame({slider.minX(), slider.midY() - kTrackHeight / 2, slider.width(), kTrackHeight});
        cursor_->setCenter(pointForHueSaturation(hsb_.hue, hsb_.saturation));
        cursor_->setBackgroundColor(colorFromHSB(hsb_));
        thumb_->setCenter(pointForBrightness(hsb_.brightness));
    });
}

namespace {

// The disc at full brightness: every pixel's own hue and saturation, drawn
// once for each size.
Image::Ptr fullBrightnessDisc(int side, double scale) {
    static RecentImages<std::pair<int, double>, 2> discs;
    return discs.get({side, scale}, [&] {
        auto disc = Image::make(side, side, scale);
        if (!disc) return disc;
        const double centre = side / 2.0, radius = side / 2.0;
        for (int y = 0; y < side; ++y) {
            auto* row = reinterpret_cast<std::uint32_t*>(disc->data() + std::size_t(y) * disc->stride());
            for (int x = 0; x < side; ++x) {
                const double dx = x + 0.5 - centre, dy = centre - (y + 0.5);
                // Sampled at the pixel's centre. Corners beyond the rim get the rim's colour, so
                // the smooth edge cut later has full colour under it.
                const HSB at{wrapUnit(std::atan2(dy, dx) / (2 * M_PI)), std::min(1.0, std::hypot(dx, dy) / radius), 1};
                row[x] = opaquePixel(colorFromHSB(at));
            }
        }
        return disc;
    });
}

// Colours scale with the brightness, so the map at a brightness is the full
// one under black of the missing part, cut to the disc with cairo's smooth
// edge and a faint rim; drawn once for each size and brightness.
Image::Ptr mapImage(Size size, double scale, double brightness) {
    static RecentImages<MapKey, 4> maps;
    return maps.get({size, scale, brightness}, [&]() -> Image::Ptr {
        // Rounded up to whole pixels so the disc covers the map: 100.3 points at scale 2 need 201
        // pixels, and the clip cuts the excess.
        auto disc = fullBrightnessDisc(int(std::ceil(size.width * scale)), scale);
        if (!disc) return nullptr;
        const double r = size.width / 2;
        return Image::draw(size, scale, [&](cairo_t* cr) {
            cairo_arc(cr, r, r, r, 0, 2 * M_PI);
            cairo_save(cr);
            cairo_clip(cr);
            cairo_save(cr);
            cairo_scale(cr, 1 / scale, 1 / scale);
            cairo_surface_t* surface = disc->makeSurface();
            cairo_set_source_surface(cr, surface, 0, 0);
            cairo_paint(cr);
            cairo_surface_destroy(surface);
            cairo_restore(cr);
            // Black at alpha 1 - brightness multiplies each channel by the brightness: at 0.6, a
            // channel of 0.5 becomes 0.3.
            cairo_set_source_rgba(cr, 0, 0, 0, 1 - brightness);
            cairo_paint(cr);
            cairo_restore(cr);
            // Clipping used up the first path, so the rim needs its own. A radius 0.25 smaller
            // keeps the 0.5 wide line wholly inside the image.
            cairo_arc(cr, r, r, r - 0.25, 0, 2 * M_PI);
            setSource(cr, kRim);
            cairo_set_line_width(cr, 0.5);
            cairo_stroke(cr);
        });
    });
}

}  // namespace

void ColorPickerView::drawMap() {
    const Rect map = mapRect();
    mapDrawnSize_ = map.size;
    mapDrawnBrightness_ = hsb_.brightness;
    map_->layer().setContents(mapImage(map.size, Screen::main().scale(), hsb_.brightness));
}

// The track shades the current hue and saturation from the lowest brightness to the full one.
void ColorPickerView::drawSlider() {
    const Size size{sliderRect().width(), kTrackHeight};
    if (size.width <= 0) {
        track_->layer().setContents(nullptr);
        return;
    }
    // Each channel is linear in brightness, so two colour stops give the exact shades between.
    const Color dark = colorFromHSB({hsb_.hue, hsb_.saturation, brightnessMinimum_});
    const Color bright = colorFromHSB({hsb_.hue, hsb_.saturation, 1});
    track_->layer().setContents(Image::draw(size, Screen::main().scale(), [&](cairo_t* cr) {
        const double r = size.height / 2;
        cairo_new_sub_path(cr);
        cairo_arc(cr, size.width - r, r, r, -M_PI / 2, M_PI / 2);
        cairo_arc(cr, r, r, r, M_PI / 2, 3 * M_PI / 2);
        cairo_close_path(cr);
        cairo_pattern_t* shade = cairo_pattern_create_linear(0, 0, size.width, 0);
        cairo_pattern_add_color_stop_rgb(shade, 0, dark.r, dark.g, dark.b);
        cairo_pattern_add_color_stop_rgb(shade, 1, bright.r, bright.g, bright.b);
        cairo_set_source(cr, shade);
        // Keeps the path for the rim stroked below.
        cairo_fill_preserve(cr);
        cairo_pattern_destroy(shade);
        setSource(cr, kRim);
        cairo_set_line_width(cr, 0.5);
        cairo_stroke(cr);
    }));
}

}  // namespace ui
