#include "contract/ValueConversion.h"

#include "contract/LenientScan.h"

#include <cmath>
#include <limits>

namespace contract {
namespace {

std::int64_t truncateToInteger(double real) {
    if (std::isnan(real)) return 0;
    // 2^63 is exact in a double; anything at or beyond it saturates.
    constexpr double kLimit = 9223372036854775808.0;
    if (real >= kLimit) return std::numeric_limits<std::int64_t>::max();
    if (real < -kLimit) return std::numeric_limits<std::int64_t>::min();
    return static_cast<std::int64_t>(real);
}

}  // namespace

const foundation::PlistValue* valueForKey(const foundation::PlistDict& settings, std::string_view key) {
    const auto it = settings.find(std::string(key));
    return it == settings.end() ? nullptr : &it->second;
}

const foundation::PlistValue* scalarForKey(const foundation::PlistDict& settings, std::string_view key) {
    const foundation::PlistValue* value = valueForKey(settings, key);
    const bool scalar = value && (value->string() || value->integer() || value->real() || value->boolean());
    return scalar ? value : nullptr;
}

std::optional<std::int64_t> toInteger(const foundation::PlistValue* value) {
    if (!value) return std::nullopt;
    if (const auto* i = value->integer()) return *i;
    if (const auto* r = value->real()) return truncateToInteger(*r);
    if (const auto* b = value->boolean()) return *b ? 1 : 0;
    if (const auto* s = value->string()) return scanLeadingInteger(*s);
    return std::nullopt;
}

// A text is scanned in double precision: the lenient rule borrowed from the
// colour texts fixes which prefix is the number, while single precision there
// belongs to the colour components. This way the text "1.2" and the number
// 1.2 convert alike, and readers that keep 32-bit fields narrow both once.
std::optional<double> toReal(const foundation::PlistValue* value) {
    if (!value) return std::nullopt;
    if (const auto* r = value->real()) return *r;
    if (const auto* i = value->integer()) return double(*i);
    if (const auto* b = value->boolean()) return *b ? 1.0 : 0.0;
    if (const auto* s = value->string()) return scanLenientDouble(*s);
    return std::nullopt;
}

std::optional<bool> toBoolean(const foundation::PlistValue* value) {
    if (!value) return std::nullopt;
    if (const auto* b = value->boolean()) return *b;
    if (const auto* i = value->integer()) return *i != 0;
    if (const auto* r = value->real()) return *r != 0.0;
    if (const auto* s = value->string()) return scanLenientBoolean(*s);
    return std::nullopt;
}

}  // namespace contract
