/*
 * Holds the table of every settings key, with its type, range, defaults and notification group,
 * and derives the rest from it: lookups, the reset and first-run dictionaries, and the check of a
 * value before it is stored. The table is built once, on the first call of settingsKeys, and does
 * not change afterwards. Defaults that depend on the device are kept as a marker in the table and
 * worked out when they are resolved. Per-orientation keys get their suffix from orientedKey, both
 * in the table and in other code, so the spellings agree.
 */
#include "contract/SettingsKeys.h"

#include "contract/CodeTables.h"
#include "contract/ColorText.h"
#include "contract/ValueConversion.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>

namespace contract {
namespace {

using foundation::PlistArray;
using foundation::PlistValue;

// The pages' sliders and the reset store single-precision values.
constexpr double widened(float value) { return value; }

PlistValue emptyList() { return PlistValue(PlistArray{}); }

// Works on its own copy, so one template can serve both orientations. The plain key is saved as
// the base before the suffixed one replaces it: "tilt" becomes the key "tilt-landscape" with the
// base "tilt".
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

// The code range of a code table: its codes run from 0 without gaps.
template <class Table>
constexpr ValueRange codesOf(const Table& table) {
    // Only the last row is looked at, so the rows must be in ascending order and the table must
    // not be empty. The carousel types give 0 to 10, the hold actions 0 to 4.
    return {0, static_cast<double>(table.back().code)};
}

// Gives a code key the names of its codes, in code order.
template <class Table, class Member>
void nameCodes(std::vector<KeyDescriptor>& keys, std::string_view key, const Table& codes, Member title) {
    // Titles are appended, so a second call for the same key would list them twice. A title's
    // position equals its code only because the code tables start at 0 and have no gaps.
    for (KeyDescriptor& entry : keys)
        if (entry.key == key)
            for (const auto& row : codes) entry.codeTitles.push_back(row.*title);
}

// Lists the plain keys first, then a portrait and landscape pair for each per-orientation key,
// then the pages' own key. It must not call settingsKeys, directly or through a helper, because
// that function's static is still being initialised while this runs.
std::vector<KeyDescriptor> buildTable() {
    using enum StoredType;
    using G = ChangeGroup;
    using R = DockReading;
    const TableValue none;
    // An empty range sets no limit: inRange accepts every number, and valueMismatch leaves the
    // "from ... to ..." part out of its message.
    const std::optional<ValueRange> any;
    // Made by the colour writer itself, so the default has the same form as a stored colour:
    // "rgba:0.000000:0.000000:0.000000:1.000000:0".
    const std::string opaqueBlackText = writeColorText(Color::opaqueBlack());

    // kListValue's missing-key value is the start-up rule; a change
    // notification without the key keeps the type in force instead.
    std::vector<KeyDescriptor> table = {
        // key, base, orientation, stored type, range, group, dock reading, missing key, no file, first run,
        // reset, page, meaning
        {"kListValue", "kListValue", {}, CodeText, codesOf(kCarouselTypes), G::Carousel, R::Integer, 3, 3, "3",
         "3", "3", "carousel type"},
        {"enabledApps", "enabledApps", {}, TextList, any, G::Apps, R::List, emptyList(), emptyList(),
         TableValue::deviceList(), TableValue::deviceList(), none,
         "bundle identifiers of the enabled applications, in dock order"},
        {"favApps", "favApps", {}, TextList, any, G::Apps, R::List, emptyList(), emptyList(), none, emptyList(),
         none, "bundle identifiers of the favorite applications, in order"},
        {"enabledLongHold", "enabledLongHold", {}, IntegerList, codesOf(kHoldActions), G::Apps, R::List,
         emptyList(), emptyList(), none, emptyList(), PlistValue(PlistArray{PlistValue(0)}),
         "hold action codes the long hold steps through, in order"},
        {"badgeAllApps", "badgeAllApps", {}, Boolean, any, G::Badge, R::Boolean, false, false, none, false, false,
         "the badge hold actions consider every installed application, not only the enabled ones"},
        {"isGlowBGOn", "isGlowBGOn", {}, Boolean, any, G::Apps, R::Boolean, false, false, none, false, false,
         "highlight the icons of running applications"},
        {"GlowColor", "GlowColor", {}, ColorText, any, G::Color, R::Color, opaqueBlackText.c_str(), none, none,
         opaqueBlackText.c_str(), "rgba:0:0:0:0:0", "highlight colour"},
        {"removeLabels", "removeLabels", {}, Boolean, any, G::Apps, R::Boolean, false, false, none, false, false,
         "hide the application names under the dock icons"},
        {"removeBadges", "removeBadges", {}, Boolean, any, G::Apps, R::Boolean, false, false, none, false, false,
         "hide the badges of the dock icons"},
        {"removeActionLabel", "removeActionLabel", {}, Boolean, any, G::Label, R::Boolean, false, false, none,
         false, false, "hide the hold-action status label"},
        {"returnToIcon", "returnToIcon", {}, Text, any, {}, R::Text, none, none, none, none, "",
         "after a launch from the dock, scroll back to this bundle identifier (\"\" for none)"},
        {"vertLandscape", "vertLandscape", {}, Boolean, any, {}, R::Boolean, false, false, none, none, false,
         "lay the carousel out vertically in landscape"},
        {"countDependant", "countDependant", {}, Boolean, any, G::Dock, R::Boolean, true, true, none, none, true,
         "the carousel computes its radius from the number of items; when false dockRadius applies"},
        {"showBackface", "showBackface", {}, Boolean, any, G::Dock, R::Boolean, false, false, none, none, false,
         "items stay visible while they face away"},
        {"wraps", "wraps", {}, Boolean, any, G::Dock, R::Boolean, true, true, none, none, true,
         "the carousel wraps around"},
        // The page shows bouncing on while the dock treats a missing key as off.
        {"bouncing", "bouncing", {}, Boolean, any, G::Dock, R::Boolean, false, false, none, none, true,
         "the carousel bounces at its ends"},
        {"scrollAnimation", "scrollAnimation", {}, CodeText, codesOf(kScrollAnimations), G::Dock, R::Integer, 0, 0,
         none, "0", "0", "animation played when the centred item changes"},
        {"decelerationRate", "decelerationRate", {}, Real, ValueRange{0, 1}, G::Dock, R::Real32, widened(0.85f),
         widened(0.85f), none, none, widened(0.85f), "carousel deceleration rate"},
        {"perspective", "perspective", {}, Real, ValueRange{0.002, 0.01}, G::Dock, R::NegatedReal32,
         widened(0.002f), widened(0.002f), none, none, widened(0.002f),
         "perspective strength, stored positive; the dock uses the negated value"},
        {"scrollSpeed", "scrollSpeed", {}, Real, ValueRange{0.5, 3}, G::Dock, R::Real32, widened(1.0f),
         widened(1.0f), none, none, widened(1.0f), "carousel scroll speed"},
    };

    // The dock's radius defaults (5 with a file, 96 without) differ from the
    // pages' and the reset's 300; they matter only while countDependant is off.
    const KeyDescriptor radius{"dockRadius", "", {}, Real, ValueRange{200, 700}, G::Dock, R::Real32,
                               widened(5.0f), widened(96.0f), none, widened(300.0f), widened(300.0f),
                               "carousel radius when countDependant is false"};
    // The base key stays empty in these templates because inOrientation fills it in.
    const KeyDescriptor scale{"iconScale", "", {}, Real, ValueRange{0.5, 1.5}, G::Dock, R::Real32, widened(1.0f),
                              widened(1.0f), none, 1, 1, "scale applied to each dock icon"};
    const KeyDescriptor spacingPortrait{"iconSpacing", "", {}, Real, ValueRange{0, 3}, G::Dock, R::Real32,
                                        widened(1.2f), widened(1.2f), none, widened(1.2f), widened(1.2f),
                                        "item spacing, in item widths"};
    // Spacing is the one setting here whose defaults differ by orientation, 1.4 against 1.2 in
    // portrait, so it needs two templates where the others pass the same one twice.
    const KeyDescriptor spacingLandscape{"iconSpacing", "", {}, Real, ValueRange{0, 3}, G::Dock, R::Real32,
                                         widened(1.4f), widened(1.4f), none, widened(1.4f), widened(1.4f),
                                         "item spacing, in item widths"};
    const KeyDescriptor tilt{"tilt", "", {}, Real, ValueRange{0, 1}, G::Dock, R::Real32, widened(0.9f),
                             widened(0.9f), none, widened(0.9f), widened(0.9f), "tilt of the cover-flow types"};
    // Both number types are accepted for storage, so 7.5 passes valueMismatch although the dock
    // reads the key as an integer.
    const KeyDescriptor visible{"maxVisIcons", "", {}, IntegerOrReal, ValueRange{2, 20}, G::Dock, R::Integer,
                                8, 8, none, 8, 8, "number of item views the carousel keeps loaded"};
    addPerOrientation(table, radius, radius);
    addPerOrientation(table, scale, scale);
    addPerOrientation(table, spacingPortrait, spacingLandscape);
    addPerOrientation(table, tilt, tilt);
    addPerOrientation(table, visible, visible);

    // Has no notification group and no dock reading, so storing it announces nothing to the dock.
    // editOrientation is what interprets it.
    table.push_back({"currentEditOrientation", "currentEditOrientation", {}, Integer, ValueRange{0, 1}, {},
                     R::Unused, none, none, none, none, 0,
                     "settings pages only: the orientation the carousel page edits (0 portrait, 1 landscape)"});
    // The names are added last because nameCodes finds rows by their key, and a row not yet in the
    // table would silently stay without titles. Hold actions have no title field, so the
    // description of what they show is used.
    nameCodes(table, "kListValue", kCarouselTypes, &CodeTitle::title);
    nameCodes(table, "scrollAnimation", kScrollAnimations, &CodeTitle::title);
    nameCodes(table, "enabledLongHold", kHoldActions, &HoldAction::shows);
    return table;
}

// What a value is, for the messages: "a text", "the integer 12".
std::string describeValue(const PlistValue& value) {
    if (const auto* text = value.string()) return "the text \"" + *text + "\"";
    if (const auto* integer = value.integer()) return "the integer " + std::to_string(*integer);
    if (value.real()) return "a real";
    if (value.boolean()) return "a boolean";
    if (value.array()) return "a list";
    if (value.dict()) return "a dictionary";
    if (value.data()) return "data";
    // The other property-list kinds have been ruled out above, which leaves the date.
    return "a date";
}

// Gives the shortest text that reads back as the same double, whatever the locale: 0.5 is "0.5",
// 700 is "700", but 100000 becomes "1e+05". The longest such text has 24 characters, so the buffer
// cannot run out and the error code is not examined.
std::string numberText(double number) {
    std::array<char, 32> buffer{};
    const auto end = std::to_chars(buffer.data(), buffer.data() + buffer.size(), number).ptr;
    return std::string(buffer.data(), end);
}

// Integers beyond 2^53 may be rounded by the conversion. Booleans do not count as numbers.
std::optional<double> numberOf(const PlistValue& value) {
    if (const auto* integer = value.integer()) return static_cast<double>(*integer);
    if (const auto* real = value.real()) return *real;
    return std::nullopt;
}

// A code text is a whole decimal number and nothing else ("3", not " 3" or "3x").
std::optional<double> codeOf(const PlistValue& value) {
    const auto* text = value.string();
    if (!text || text->empty()) return std::nullopt;
    std::int64_t code = 0;
    // A minus sign is accepted here, so "-1" parses and is left to the range check, while "+3" is
    // refused. Leading zeros are allowed: "03" is code 3. A number too large for 64 bits sets the
    // error and gives nothing.
    const auto [end, error] = std::from_chars(text->data(), text->data() + text->size(), code);
    if (error != std::errc() || end != text->data() + text->size()) return std::nullopt;
    return static_cast<double>(code);
}

// "rgba:" or "hsba:", four numbers and a scale flag of 0 or 1.
bool isColorText(const PlistValue& value) {
    const auto* text = value.string();
    // The tag must come first and in lower case, which is stricter than the full colour reader,
    // which finds a tag anywhere in the text.
    if (!text || !(text->starts_with("rgba:") || text->starts_with("hsba:"))) return false;
    std::string_view rest = std::string_view(*text).substr(5);
    for (int field = 0; field < 5; ++field) {
        const auto colon = rest.find(':');
        // The first four fields must be followed by a colon and the fifth must not. "rgba:1:0:0:1"
        // fails at its fourth field, where the colon is missing, and a sixth field fails at the
        // fifth, where one is found.
        if ((field == 4) != (colon == std::string_view::npos)) return false;
        const std::string_view word = rest.substr(0, colon);
        double number = 0;
        const auto [end, error] = std::from_chars(word.data(), word.data() + word.size(), number);
        // from_chars also parses "inf" and "nan", hence the finiteness test. Comparing the end
        // pointer refuses trailing characters, as in "1x". The size of a component is not limited,
        // so 300 and -1 both pass.
        if (word.empty() || error != std::errc() || end != word.data() + word.size() || !std::isfinite(number))
            return false;
        // The flag is compared as a number, so "1.0" is as good as "1".
        if (field == 4 && number != 0 && number != 1) return false;
        rest = field == 4 ? std::string_view() : rest.substr(colon + 1);
    }
    return true;
}

// Both bounds are included and compared as doubles. The default 0.002f widens to about
// 0.00200000009, just above the perspective's lowest value of 0.002, so it is in range. NaN fails
// both comparisons and is out of any range that is set.
bool inRange(const std::optional<ValueRange>& range, double number) {
    return !range || (number >= range->lowest && number <= range->highest);
}

// The number a scalar of the entry's type carries (a code text's code), or
// nothing when the value is not of that type.
std::optional<double> scalarNumber(StoredType type, const PlistValue& value) {
    switch (type) {
    case StoredType::CodeText: return codeOf(value);
    // An integer entry refuses a real, even 1.0, while a real entry below also takes an integer.
    case StoredType::Integer:
        if (value.integer()) return numberOf(value);
        return std::nullopt;
    case StoredType::Real:
    case StoredType::IntegerOrReal:
    case StoredType::IntegerList: return numberOf(value);
    default: return std::nullopt;
    }
}

// Whether a value other than a number has the entry's type.
bool hasType(StoredType type, const PlistValue& value) {
    switch (type) {
    case StoredType::Text: return value.string() != nullptr;
    case StoredType::ColorText: return isColorText(value);
    case StoredType::Boolean: return value.boolean() != nullptr;
    case StoredType::TextList:
        // An empty list passes, and a single element that is not a text fails the whole list.
        return value.array() && std::all_of(value.array()->begin(), value.array()->end(),
                                            [](const PlistValue& element) { return element.string(); });
    // The numeric types end here, so valueMismatch goes on to scalarNumber and the range check for
    // them.
    default: return false;
    }
}

// The argument selects which default column to collect. An entry whose column resolves to nothing
// is left out of the dictionary altogether, so merging the result into stored settings leaves that
// key as it was.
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

// "tilt" with Portrait gives "tilt-portrait". This is the stored spelling, so changing the
// separator or the words would orphan values already in settings files.
std::string orientedKey(std::string_view baseKey, Orientation orientation) {
    std::string key(baseKey);
    key += '-';
    key += orientationWord(orientation);
    return key;
}

Orientation editOrientation(const std::optional<foundation::PlistDict>& settings) {
    // Dereferencing selects the dictionary overload; passing the optional itself would call this
    // function again without end.
    return settings ? editOrientation(*settings) : Orientation::Portrait;
}

Orientation editOrientation(const foundation::PlistDict& settings) {
    const auto code = toInteger(valueForKey(settings, "currentEditOrientation"));
    // When no integer can be obtained, 0 applies and the answer is portrait. Any other number
    // counts as landscape, including those outside the table's range of 0 to 1, such as 2 or -1.
    return code.value_or(0) != 0 ? Orientation::Landscape : Orientation::Portrait;
}

// These names are inserted into valueMismatch's sentences, which pick "an" for a name starting
// with "i" and "a" otherwise. A new name starting with another vowel would need that rule
// extended.
std::string_view storedTypeName(StoredType type) {
    switch (type) {
    case StoredType::Text: return "text";
    case StoredType::CodeText: return "text holding a decimal code";
    case StoredType::ColorText: return "colour text (rgba:R:G:B:A:FLAG or hsba:H:S:B:A:FLAG)";
    case StoredType::Integer: return "integer";
    case StoredType::Real: return "real";
    case StoredType::Boolean: return "boolean";
    case StoredType::IntegerOrReal: return "integer or real";
    case StoredType::TextList: return "list of texts";
    case StoredType::IntegerList: return "list of integers";
    }
    // Reached only by a value that is none of the enumerators. With no default case in the switch,
    // compilers can warn when a new enumerator is not handled.
    return "value";
}

// Returns nothing when the value may be stored, otherwise a sentence for the user. The first half
// is prepared up front and shared by the failures: 4 for scrollSpeed gives "scrollSpeed takes a
// real from 0.5 to 3; 4 is out of range".
std::optional<std::string> valueMismatch(const KeyDescriptor& entry, const PlistValue& value) {
    const std::string_view name = storedTypeName(entry.storedType);
    std::string takes = entry.key + " takes " + (name.starts_with('i') ? "an " : "a ") + std::string(name);
    if (entry.range) {
        takes += entry.storedType == StoredType::IntegerList ? ", each from " : " from ";
        takes += numberText(entry.range->lowest) + " to " + numberText(entry.range->highest);
    }
    // Integer lists have to be dealt with before the scalar checks, because scalarNumber would
    // accept a bare number for this type. Elements must be true integers, so 2.0 is refused. An
    // empty list and repeated codes are fine, and the first bad element decides the message.
    if (entry.storedType == StoredType::IntegerList) {
        if (!value.array()) return takes + "; " + describeValue(value) + " is not a list";
        for (const PlistValue& element : *value.array()) {
            if (!element.integer()) return takes + "; the list holds " + describeValue(element);
            if (!inRange(entry.range, static_cast<double>(*element.integer())))
                return takes + "; " + std::to_string(*element.integer()) + " is out of range";
        }
        return std::nullopt;
    }
    // Types without a number are settled here. When the test fails for one of them, scalarNumber
    // yields nothing as well, so the value is reported as the wrong type and no range is checked.
    if (hasType(entry.storedType, value)) return std::nullopt;
    const auto number = scalarNumber(entry.storedType, value);
    if (!number) {
        std::string why = takes + "; " + describeValue(value) + " is not one";
        // Codes are stored as texts, so the integer 3 is refused for kListValue even though 3 is a
        // valid code. The hint shows how to write the same code in the accepted form.
        if (entry.storedType == StoredType::CodeText && value.integer())
            why += " (write the code as a text: -string " + std::to_string(*value.integer()) + ")";
        return why;
    }
    if (!inRange(entry.range, *number)) return takes + "; " + numberText(*number) + " is out of range";
    return std::nullopt;
}

// Only marks the value as dependent on the device; the list itself is made in resolve, so building
// the table does not query the device.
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
    // The list is a fresh temporary that lives until the loop ends, so its texts can be moved out.
    // It is made again on each call rather than cached.
    for (auto& app : defaultEnabledApps()) apps.emplace_back(std::move(app));
    return PlistValue(std::move(apps));
}

const std::vector<KeyDescriptor>& settingsKeys() {
    // The initialisation of a function-local static is thread-safe and happens once. As the vector
    // is const afterwards, pointers to its entries stay valid for the life of the process.
    static const std::vector<KeyDescriptor> table = buildTable();
    return table;
}

// Matches the full stored key, so "tilt-portrait" is found while the bare "tilt" gives null. The
// returned pointer refers to the shared table and must not be freed.
const KeyDescriptor* keyDescriptor(std::string_view storedKey) {
    for (const KeyDescriptor& entry : settingsKeys())
        if (entry.key == storedKey) return &entry;
    return nullptr;
}

std::vector<std::string> defaultEnabledApps(const foundation::DeviceFacts& facts) {
    // The last list starts with the phone application, which an iPod touch does not have, so that
    // model is picked out before the fallback. The model must match exactly.
    if (facts.model == "iPod touch")
        return {"com.apple.MobileSMS", "com.apple.mobilemail", "com.apple.mobilesafari", "com.apple.Music"};
    if (facts.idiom == foundation::InterfaceIdiom::Pad)
        return {"com.apple.mobilesafari", "com.apple.mobilemail", "com.apple.videos", "com.apple.Music"};
    return {"com.apple.mobilephone", "com.apple.mobilemail", "com.apple.mobilesafari", "com.apple.Music"};
}

// Keys without a reset value, such as wraps, bouncing and returnToIcon, are missing from the
// result.
foundation::PlistDict resetChanges() { return columnValues(&KeyDescriptor::reset); }

// Only kListValue, as "3", and the device's enabledApps have a first-run value. Everything else
// stays out of the new file and falls to the missing-key column, so dockRadius then reads as 5
// rather than the no-file 96.
foundation::PlistDict firstRunSettings() { return columnValues(&KeyDescriptor::firstRun); }

}  // namespace contract
