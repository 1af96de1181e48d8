#include "settings/exchange/Differences.h"

#include <algorithm>
#include <array>
#include <optional>
#include <string_view>

namespace settings::exchange {

namespace {

struct Comparison {
    std::array<std::string_view, 2> keys;  // the second is empty for a single key
    std::string_view message;
};

constexpr std::array<Comparison, 14> kComparisons{{
    {{"GlowColor"}, "- The highlight color in both settings is different."},
    {{"badgeAllApps"}, "- The displaying of all badges applications is different in both settings."},
    {{"enabledApps"}, "- The enabled applications in both settings are different."},
    {{"enabledLongHold"}, "- The enabled long hold actions in both settings are different."},
    {{"favApps"}, "- The favorited applications in both settings are different."},
    {{"isGlowBGOn"}, "- Whether or not to highlight running applications is different in both settings."},
    {{"kListValue"}, "- The carousel type in both settings is different."},
    {{"removeLabels"}, "- The removal of icon labels in both settings is different."},
    {{"removeBadges"}, "- The removal of icon badges in both settings is different."},
    {{"removeActionLabel"}, "- The removal of the action label in both settings is different."},
    {{"iconScale-portrait", "iconScale-landscape"}, "- The icon scale in both settings is different."},
    {{"iconSpacing-portrait", "iconSpacing-landscape"}, "- The icon spacing in both settings is different."},
    {{"maxVisIcons-portrait", "maxVisIcons-landscape"},
     "- The maximum visible icons count in both settings is different."},
    // No writer stores these keys, so the line appears only for files that
    // carry them; the radius and tilt keys stay out of the comparison.
    {{"dockHeight-portrait", "dockHeight-landscape"}, "- The dock height in both settings is different."},
}};

// Nothing is returned for a value that is not a number, which lets sameValue tell "not numeric"
// from 0.
std::optional<double> numericValue(const foundation::PlistValue& v) {
    if (const auto* i = v.integer()) return static_cast<double>(*i);
    if (const auto* d = v.real()) return *d;
    if (const auto* b = v.boolean()) return *b ? 1.0 : 0.0;
    return std::nullopt;
}

bool keyDiffers(const foundation::PlistDict& a, const foundation::PlistDict& b, std::string_view key) {
    const auto left = a.find(std::string(key));
    const auto right = b.find(std::string(key));
    // A key absent from both sides counts as equal, and one absent from a single side as
    // different, whatever value the other side holds.
    if (left == a.end() || right == b.end()) return (left == a.end()) != (right == b.end());
    return !sameValue(left->second, right->second);
}

}  // namespace

bool sameValue(const foundation::PlistValue& a, const foundation::PlistValue& b) {
    const auto x = numericValue(a), y = numericValue(b);
    // One numeric side is enough to decide here. Integer 1, real 1.0 and true are all equal, while
    // integer 1 and the text "1" are not.
    if (x || y) return x && y && *x == *y;
    // Given both ends, std::equal also compares lengths, so [a, b] differs from [a, b, c]. Order
    // counts too: [a, b] differs from [b, a].
    if (a.isArray() && b.isArray())
        return std::equal(a.array()->begin(), a.array()->end(), b.array()->begin(), b.array()->end(), sameValue);
    // Entries are paired by position, so both dictionaries must iterate their keys in the same
    // order.
    if (a.isDict() && b.isDict())
        return std::equal(a.dict()->begin(), a.dict()->end(), b.dict()->begin(), b.dict()->end(),
                          [](const auto& l, const auto& r) { return l.first == r.first && sameValue(l.second, r.second); });
    return a == b;
}

std::vector<std::string> settingsFilesDifferencesWithDict(const foundation::PlistDict& current,
                                                          const foundation::PlistDict& exchanged) {
    std::vector<std::string> lines;
    for (const Comparison& entry : kComparisons) {
        const bool differs = std::any_of(entry.keys.begin(), entry.keys.end(), [&](std::string_view key) {
            // Single-key entries leave the second key empty; without this check it would be looked
            // up as a key of its own.
            return !key.empty() && keyDiffers(current, exchanged, key);
        });
        if (differs) lines.emplace_back(entry.message);
    }
    return lines;
}

}  // namespace settings::exchange
