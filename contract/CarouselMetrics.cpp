/*
 * Turns the stored settings into one flat set of carousel metrics and answers the engine's
 * numbered layout questions from that set. Each key is looked up through dockValue, which applies
 * the key table's defaults, so with no settings at all the struct still gets usable values, such
 * as a dock radius of 96. The answers come from the struct alone, so a changed setting shows in
 * them only after the metrics have been read again.
 */
#include "contract/CarouselMetrics.h"

#include "contract/DockValues.h"
#include "contract/SettingsKeys.h"

#include <algorithm>
#include <limits>
#include <numbers>
#include <string>
#include <variant>

namespace contract {

namespace {

using Settings = std::optional<foundation::PlistDict>;

// T must be the exact alternative that dockValue yields for the key, because get_if does not
// convert: asking for a double where the value is an integer gives 0. A key the table does not
// hold also ends as T's zero value.
template <class T>
T valueAs(const Settings& settings, std::string_view key) {
    const DockValue value = dockValue(key, settings);
    const T* typed = std::get_if<T>(&value);
    return typed ? *typed : T{};
}

float real32(const Settings& s, std::string_view key) { return static_cast<float>(valueAs<double>(s, key)); }
// Saturating: a huge stored count stays huge rather than wrapping to -1.
std::int32_t integer32(const Settings& s, std::string_view key) {
    // The clamp works in 64 bits before the cast narrows the result, so a stored 3000000000
    // becomes 2147483647.
    return static_cast<std::int32_t>(std::clamp<std::int64_t>(valueAs<std::int64_t>(s, key),
                                                              std::numeric_limits<std::int32_t>::min(),
                                                              std::numeric_limits<std::int32_t>::max()));
}
bool flag(const Settings& s, std::string_view key) { return valueAs<bool>(s, key); }

std::string landscape(const char* base) { return orientedKey(base, Orientation::Landscape); }
std::string portrait(const char* base) { return orientedKey(base, Orientation::Portrait); }

// The engine's option numbers and the cover-flow types.
enum : std::int64_t { Wrapping = 0, Backfaces = 1, VisibleCount = 3, ArcAngle = 5, Radius = 7, Tilt = 8, Spacing = 9 };
constexpr std::int64_t kCoverFlow1 = 7, kCoverFlow2 = 8;

}  // namespace

CarouselMetrics readCarouselMetrics(const Settings& s) {
    CarouselMetrics m;
    m.dockRadiusH = real32(s, landscape("dockRadius"));
    m.dockRadiusV = real32(s, portrait("dockRadius"));
    m.iconScaleH = real32(s, landscape("iconScale"));
    m.iconScaleV = real32(s, portrait("iconScale"));
    m.iconSpacingH = real32(s, landscape("iconSpacing"));
    m.iconSpacingV = real32(s, portrait("iconSpacing"));
    m.maxVisibleCountH = integer32(s, landscape("maxVisIcons"));
    m.maxVisibleCountV = integer32(s, portrait("maxVisIcons"));
    m.anim = integer32(s, "scrollAnimation");
    m.countDependant = flag(s, "countDependant");
    m.showBackface = flag(s, "showBackface");
    m.wraps = flag(s, "wraps");
    m.tiltH = real32(s, landscape("tilt"));
    m.tiltV = real32(s, portrait("tilt"));
    m.decelerationRate = real32(s, "decelerationRate");
    m.perspective = real32(s, "perspective");  // the table hands it over negated
    m.scrollSpeed = real32(s, "scrollSpeed");
    m.bouncing = flag(s, "bouncing");
    return m;
}

double carouselOptionAnswer(const CarouselMetrics& m, bool rotated, std::int64_t type, std::int64_t option,
                            double defaultValue) {
    switch (option) {
    case Wrapping: return m.wraps ? 1.0 : 0.0;
    case Backfaces: return m.showBackface ? 1.0 : 0.0;
    case VisibleCount: return rotated ? m.maxVisibleCountH : m.maxVisibleCountV;
    case ArcAngle: return 2 * std::numbers::pi;
    case Radius:
        // The radius follows the item count in this mode, so the engine's own value has to pass
        // through.
        if (m.countDependant) return defaultValue;
        return rotated ? m.dockRadiusH : m.dockRadiusV;
    case Tilt:
        if (type != kCoverFlow1 && type != kCoverFlow2) return defaultValue;
        return rotated ? m.tiltH : m.tiltV;
    case Spacing: return rotated ? m.iconSpacingH : m.iconSpacingV;
    default: return defaultValue;
    }
}

}  // namespace contract
