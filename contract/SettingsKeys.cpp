#include "contract/SettingsKeys.h"

#include "contract/ColorText.h"
#include "contract/ValueConversion.h"

namespace contract {
namespace {

using foundation::PlistArray;
using foundation::PlistValue;

// The pages' sliders and the reset store single-precision values.
constexpr double widened(float value) { return value; }

PlistValue emptyList() { return PlistValue(PlistArray{}); }

KeyDescriptor inOrientation(KeyDescriptor entry, Orientation orientation) {
    entry.baseKey = entry.key;
    entry.key = orientedKey(entry.key, orientation);
    entry.orientation = orientation;
    return entry;
}

void addPerOrientation(std::vector<KeyDescriptor>& table, const KeyDescriptor& portrait,
                       const KeyDescriptor& landscape) {
    table.push_back(inOrientation(portrait, Orientation::Portrait));
    table.push_back(inOrientation(landscape, Orientation::Landscape));
}

std::vector<KeyDescriptor> buildTable() {
    using enum StoredType;
    using G = ChangeGroup;
    using R = DockReading;
    const TableValue none;
    const std::string opaqueBlackText = writeColorText(Color::opaqueBlack());

    // kListValue's missing-key value is the start-up rule; a change
    // notification without the key keeps the type in force instead.
    std::vector<KeyDescriptor> table = {
        // key, base, orientation, stored type, group, dock reading, missing key, no file, first run, reset, page
        {"kListValue", "kListValue", {}, Text, G::Carousel, R::Integer, 3, 3, "3", "3", "3"},
        {"enabledApps", "enabledApps", {}, TextList, G::Apps, R::List, emptyList(), emptyList(),
         TableValue::deviceList(), TableValue::deviceList(), none},
        {"favApps", "favApps", {}, TextList, G::Apps, R::List, emptyList(), emptyList(), none, emptyList(), none},
        {"enabledLongHold", "enabledLongHold", {}, IntegerList, G::Apps, R::List, emptyList(), emptyList(), none,
         emptyList(), PlistValue(PlistArray{PlistValue(0)})},
        {"badgeAllApps", "badgeAllApps", {}, Boolean, G::Badge, R::Boolean, false, false, none, false, false},
        {"isGlowBGOn", "isGlowBGOn", {}, Boolean, G::Apps, R::Boolean, false, false, none, false, false},
        {"GlowColor", "GlowColor", {}, Text, G::Color, R::Color, opaqueBlackText.c_str(), none, none,
         opaqueBlackText.c_str(), "rgba:0:0:0:0:0"},
        {"removeLabels", "removeLabels", {}, Boolean, G::Apps, R::Boolean, false, false, none, false, false},
        {"removeBadges", "removeBadges", {}, Boolean, G::Apps, R::Boolean, false, false, none, false, false},
        {"removeActionLabel", "removeActionLabel", {}, Boolean, G::Label, R::Boolean, false, false, none, false,
         false},
        {"returnToIcon", "returnToIcon", {}, Text, {}, R::Text, none, none, none, none, ""},
        {"vertLandscape", "vertLandscape", {}, Boolean, {}, R::Boolean, false, false, none, none, false},
        {"countDependant", "countDependant", {}, Boolean, G::Dock, R::Boolean, true, true, none, none, true},
        {"showBackface", "showBackface", {}, Boolean, G::Dock, R::Boolean, false, false, none, none, false},
        {"wraps", "wraps", {}, Boolean, G::Dock, R::Boolean, true, true, none, none, true},
        // The page shows bouncing on while the dock treats a missing key as off.
        {"bouncing", "bouncing", {}, Boolean, G::Dock, R::Boolean, false, false, none, none, true},
        {"scrollAnimation", "scrollAnimation", {}, Text, G::Dock, R::Integer, 0, 0, none, "0", "0"},
        {"decelerationRate", "decelerationRate", {}, Real, G::Dock, R::Real32, widened(0.85f), widened(0.85f),
         none, none, widened(0.85f)},
        {"perspective", "perspective", {}, Real, G::Dock, R::NegatedReal32, widened(0.002f), widened(0.002f), none,
         none, widened(0.002f)},
        {"scrollSpeed", "scrollSpeed", {}, Real, G::Dock, R::Real32, widened(1.0f), widened(1.0f), none, none,
         widened(1.0f)},
    };

    // The dock's radius defaults (5 with a file, 96 without) differ from the
    // pages' and the reset's 300; they matter only while countDependant is off.
    const KeyDescriptor radius{"dockRadius", "", {}, Real, G::Dock, R::Real32, widened(5.0f), widened(96.0f),
                               none, widened(300.0f), widened(300.0f)};
    const KeyDescriptor scale{"iconScale", "", {}, Real, G::Dock, R::Real32, widened(1.0f), widened(1.0f),
                              none, 1, 1};
    const KeyDescriptor spacingPortrait{"iconSpacing", "", {}, Real, G::Dock, R::Real32, widened(1.2f),
                                        widened(1.2f), none, widened(1.2f), widened(1.2f)};
    const KeyDescriptor spacingLandscape{"iconSpacing", "", {}, Real, G::Dock, R::Real32, widened(1.4f),
                                         widened(1.4f), none, widened(1.4f), widened(1.4f)};
    const KeyDescriptor tilt{"tilt", "", {}, Real, G::Dock, R::Real32, widened(0.9f), widened(0.9f),
                             none, widened(0.9f), widened(0.9f)};
    const KeyDescriptor visible{"maxVisIcons", "", {}, IntegerOrReal, G::Dock, R::Integer, 8, 8, none, 8, 8};
    addPerOrientation(table, radius, radius);
    addPerOrientation(table, scale, scale);
    addPerOrientation(table, spacingPortrait, spacingLandscape);
    addPerOrientation(table, tilt, tilt);
    addPerOrientation(table, visible, visible);

    table.push_back({"currentEditOrientation", "currentEditOrientation", {}, Integer, {}, R::Unused, none, none,
                     none, none, 0});
    return table;
}

foundation::PlistDict columnValues(TableValue KeyDescriptor::*column) {
    foundation::PlistDict values;
    for (const KeyDescriptor& entry : settingsKeys())
        if (auto value = (entry.*column).resolve()) values.emplace(entry.key, std::move(*value));
    return values;
}

}  // namespace

std::string_view orientationWord(Orientation orientation) {
    return orientation == Orientation::Landscape ? "landscape" : "portrait";
}

std::string orientedKey(std::string_view baseKey, Orientation orientation) {
    std::string key(baseKey);
    key += '-';
    key += orientationWord(orientation);
    return key;
}

Orientation editOrientation(const std::optional<foundation::PlistDict>& settings) {
    if (!settings) return Orientation::Portrait;
    const auto code = toInteger(valueForKey(*settings, "currentEditOrientation"));
    return code.value_or(0) != 0 ? Orientation::Landscape : Orientation::Portrait;
}

TableValue TableValue::deviceList() {
    TableValue value;
    value.kind_ = Kind::DeviceList;
    return value;
}

std::optional<foundation::PlistValue> TableValue::resolve() const {
    switch (kind_) {
        case Kind::None: return std::nullopt;
        case Kind::Fixed: return value_;
        case Kind::DeviceList: break;
    }
    PlistArray apps;
    for (auto& app : defaultEnabledApps()) apps.emplace_back(std::move(app));
    return PlistValue(std::move(apps));
}

const std::vector<KeyDescriptor>& settingsKeys() {
    static const std::vector<KeyDescriptor> table = buildTable();
    return table;
}

const KeyDescriptor* keyDescriptor(std::string_view storedKey) {
    for (const KeyDescriptor& entry : settingsKeys())
        if (entry.key == storedKey) return &entry;
    return nullptr;
}

std::vector<std::string> defaultEnabledApps(const foundation::DeviceFacts& facts) {
    if (facts.model == "iPod touch")
        return {"com.apple.MobileSMS", "com.apple.mobilemail", "com.apple.mobilesafari", "com.apple.Music"};
    if (facts.idiom == foundation::InterfaceIdiom::Pad)
        return {"com.apple.mobilesafari", "com.apple.mobilemail", "com.apple.videos", "com.apple.Music"};
    return {"com.apple.mobilephone", "com.apple.mobilemail", "com.apple.mobilesafari", "com.apple.Music"};
}

foundation::PlistDict resetChanges() { return columnValues(&KeyDescriptor::reset); }

foundation::PlistDict firstRunSettings() { return columnValues(&KeyDescriptor::firstRun); }

}  // namespace contract
