/*
 * Converts between colours and their colon-separated text. A reader lowers the case, splits the
 * text into fields, scans four of them leniently and hands the numbers to a Color factory, which
 * clamps them; a wrong field count travels as an empty optional and ends as opaque black. The
 * three readers share these steps and differ in whether they look at names, tags and the scale
 * flag. The writer produces a text on which those differences have no effect.
 */
#include "contract/ColorText.h"

#include "contract/LenientScan.h"

#include <array>
#include <charconv>
#include <cmath>
#include <utility>
#include <vector>

namespace contract {
namespace {

double clampUnit(double v) {
    // The negated test matters: NaN fails every comparison, so a plain v <= 0.0 would let it
    // through.
    if (!(v > 0.0)) return 0.0;  // also maps NaN to 0
    return v > 1.0 ? 1.0 : v;
}

// Changes ASCII letters alone, so the result does not depend on the process locale.
std::string lowerCase(std::string_view text) {
    std::string lowered(text);
    for (char& c : lowered)
        if (c >= 'A' && c <= 'Z') c = char(c - 'A' + 'a');
    return lowered;
}

// Empty fields are kept: "a::b" gives three fields and an empty text gives one. The views point
// into the argument, which must outlive them.
std::vector<std::string_view> splitFields(std::string_view text) {
    std::vector<std::string_view> fields;
    std::size_t start = 0;
    for (std::size_t colon; (colon = text.find(':', start)) != std::string_view::npos; start = colon + 1)
        fields.push_back(text.substr(start, colon - start));
    fields.push_back(text.substr(start));
    return fields;
}

enum class ScaleFlag { Honoured, Ignored };

// Fields 1 to 4 of a six-field colour text, each scanned in single precision
// and widened; divided by 255 when the flag is honoured and true.
std::optional<std::array<double, 4>> readComponents(std::string_view lowered, ScaleFlag scaleFlag) {
    const auto fields = splitFields(lowered);
    // The count is exact, so a text without its flag field, or with a trailing colon after it, is
    // refused.
    if (fields.size() != 6) return std::nullopt;
    // Field 0, the tag, is not examined here. With the flag set, "rgba:255:128:0:255:1" gives 1,
    // about 0.502, 0 and 1; alpha is scaled like the rest.
    const bool onByteScale = scaleFlag == ScaleFlag::Honoured && scanLenientBoolean(fields[5]);
    std::array<double, 4> components{};
    for (std::size_t i = 0; i < components.size(); ++i) {
        const double widened = scanLenientFloat(fields[i + 1]);
        components[i] = onByteScale ? widened / 255.0 : widened;
    }
    return components;
}

Color rgbFrom(const std::optional<std::array<double, 4>>& c) {
    return c ? Color::rgb((*c)[0], (*c)[1], (*c)[2], (*c)[3]) : Color::opaqueBlack();
}

Color hsbFrom(const std::optional<std::array<double, 4>>& c) {
    return c ? Color::hsb((*c)[0], (*c)[1], (*c)[2], (*c)[3]) : Color::opaqueBlack();
}

const std::string* storedText(const foundation::PlistValue* value) { return value ? value->string() : nullptr; }

void appendFixed6(std::string& out, double value) {
    // Components are clamped to 0..1, so at most eight characters such as "0.500000" are written
    // and the buffer cannot run out.
    std::array<char, 32> buffer{};
    const auto result = std::to_chars(buffer.data(), buffer.data() + buffer.size(), value,
                                      std::chars_format::fixed, 6);
    out.append(buffer.data(), result.ptr);
}

}  // namespace

Color Color::rgb(double red, double green, double blue, double alpha) {
    return Color(clampUnit(red), clampUnit(green), clampUnit(blue), clampUnit(alpha));
}

Color Color::hsb(double hue, double saturation, double brightness, double alpha) {
    const double h = clampUnit(hue), s = clampUnit(saturation), v = clampUnit(brightness);
    // The hue circle is cut into six sectors, and f is the position inside one. Hue 0.5 at full
    // saturation and brightness gives sector 3 with f = 0, hence p = 0, q = 1 and the colour (0,
    // 1, 1), cyan.
    const double sector = std::floor(h * 6.0);
    const double f = h * 6.0 - sector;
    const double p = v * (1 - s), q = v * (1 - s * f), t = v * (1 - s * (1 - f));
    switch (int(sector) % 6) {  // hue 1 wraps round to red
        case 0: return rgb(v, t, p, alpha);
        case 1: return rgb(q, v, p, alpha);
        case 2: return rgb(p, v, t, alpha);
        case 3: return rgb(p, q, v, alpha);
        case 4: return rgb(t, p, v, alpha);
        default: return rgb(v, p, q, alpha);
    }
}

std::optional<Color> namedColor(std::string_view lowerCaseName) {
    static const std::pair<std::string_view, Color> kNames[] = {
        {"black", Color::rgb(0, 0, 0, 1)},       {"white", Color::rgb(1, 1, 1, 1)},
        {"grey", Color::rgb(0.5, 0.5, 0.5, 1)},  {"gray", Color::rgb(0.5, 0.5, 0.5, 1)},
        {"red", Color::rgb(1, 0, 0, 1)},         {"green", Color::rgb(0, 1, 0, 1)},
        {"blue", Color::rgb(0, 0, 1, 1)},        {"cyan", Color::rgb(0, 1, 1, 1)},
        {"yellow", Color::rgb(1, 1, 0, 1)},      {"magenta", Color::rgb(1, 0, 1, 1)},
        {"orange", Color::rgb(1, 0.5, 0, 1)},    {"purple", Color::rgb(0.5, 0, 0.5, 1)},
        {"brown", Color::rgb(0.6, 0.4, 0.2, 1)},
    };
    for (const auto& [name, color] : kNames)
        if (name == lowerCaseName) return color;
    return std::nullopt;
}

Color readColorText(std::optional<std::string_view> text) {
    if (!text) return Color::opaqueBlack();
    const std::string lowered = lowerCase(*text);
    // A name has to be the whole text: "red" matches, while "red " with a trailing blank does not
    // and ends as black.
    if (auto named = namedColor(lowered)) return *named;
    // The RGB tag is tried first, so a text with both tags reads as RGB.
    if (lowered.find("rgba:") != std::string::npos) return rgbFrom(readComponents(lowered, ScaleFlag::Honoured));
    // Finding a tag settles the colour model, but the components still come from fields 1 to 4 of
    // the whole text, so extra fields before the tag break the count and give black.
    if (lowered.find("hsba:") != std::string::npos) return hsbFrom(readComponents(lowered, ScaleFlag::Honoured));
    return Color::opaqueBlack();
}

Color readStoredColorSettingsSide(const foundation::PlistValue* value) {
    const std::string* text = storedText(value);
    return text ? rgbFrom(readComponents(lowerCase(*text), ScaleFlag::Honoured)) : Color::opaqueBlack();
}

Color readStoredColorDockSide(const foundation::PlistValue* value) {
    const std::string* text = storedText(value);
    // Without scaling, large components clamp: "rgba:255:128:0:255:1" is yellow (1, 1, 0) here but
    // orange on the settings side.
    return text ? rgbFrom(readComponents(lowerCase(*text), ScaleFlag::Ignored)) : Color::opaqueBlack();
}

std::string writeColorText(const Color& color) {
    std::string text = "rgba:";
    for (double component : {color.red(), color.green(), color.blue(), color.alpha()}) {
        appendFixed6(text, component);
        text += ':';
    }
    // The flag is 0 because the components are already unit values; a 1 would make the
    // flag-honouring readers divide them by 255.
    text += '0';
    return text;
}

}  // namespace contract
