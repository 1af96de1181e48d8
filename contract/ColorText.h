// Colours and their text form "rgba:R:G:B:A:FLAG" / "hsba:H:S:B:A:FLAG" (or a
// colour name). Three readers exist and differ on purpose: the full reader
// (row properties), the settings-side reader of a stored value (the colour
// page) and the dock-side reader of `GlowColor`. Every reader falls back to
// opaque black; the writer's text reads back alike through all three.
#pragma once

#include "platform/foundation/PropertyList.h"

#include <optional>
#include <string>
#include <string_view>

namespace contract {

// An RGB colour with components on the unit scale, clamped into 0..1 (NaN
// becomes 0) when it is made.
class Color {
public:
    static Color rgb(double red, double green, double blue, double alpha);
    // Hue as a fraction of a full turn (0 and 1 are both red).
    static Color hsb(double hue, double saturation, double brightness, double alpha);
    static Color opaqueBlack() { return rgb(0, 0, 0, 1); }

    double red() const { return red_; }
    double green() const { return green_; }
    double blue() const { return blue_; }
    double alpha() const { return alpha_; }

    bool operator==(const Color&) const = default;

private:
    Color(double r, double g, double b, double a) : red_(r), green_(g), blue_(b), alpha_(a) {}
    double red_, green_, blue_, alpha_;
};

// The opaque named colours ("black", "white", "grey", "gray", "red", ...);
// the name must match exactly in lower case.
std::optional<Color> namedColor(std::string_view lowerCaseName);

// Full reader: names, then an "rgba:" tag anywhere, then an "hsba:" tag
// anywhere; six fields with the scale flag honoured. No text gives black.
Color readColorText(std::optional<std::string_view> text);
// Settings side: a stored text of six fields read as RGB whatever its tag,
// the scale flag honoured. No value, or a value that is not a text, gives black.
Color readStoredColorSettingsSide(const foundation::PlistValue* value);
// Dock side: a stored text of six fields whose components are taken as unit
// values; the tag and the scale flag are not examined.
Color readStoredColorDockSide(const foundation::PlistValue* value);

// "rgba:%f:%f:%f:%f:0" with six fraction digits and "." as the decimal point,
// whatever the process locale.
std::string writeColorText(const Color& color);

}  // namespace contract
