// Every settings key with its stored type, the values it accepts, its change
// group and the value each side uses for it: the dock when the key is missing
// and when the file cannot be read, first-run seeding, "Reset to Defaults" and the settings pages. The
// dock, the preview, the pages, the reset and the import take these values
// from here and nowhere else.
//
// Every real in the table is a single-precision value widened to double
// precision (1.2 appears as 1.2000000476837158): that is what the pages' sliders
// and the reset write, and what the dock's 32-bit fields hold.
#pragma once

#include "contract/ChangeNotifications.h"
#include "platform/foundation/DeviceFacts.h"
#include "platform/foundation/PropertyList.h"

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace contract {

// Five settings exist once per orientation, stored as base + "-" + word.
enum class Orientation { Portrait, Landscape };

inline constexpr std::array<std::string_view, 5> kDifferentiatedKeys{
    "dockRadius", "iconScale", "iconSpacing", "maxVisIcons", "tilt"};

std::string_view orientationWord(Orientation orientation);  // "portrait" / "landscape"
std::string orientedKey(std::string_view baseKey, Orientation orientation);
// The orientation the settings pages edit: landscape when `currentEditOrientation`
// converts to a non-zero integer; portrait when it is missing, unreadable or there
// are no settings.
Orientation editOrientation(const std::optional<foundation::PlistDict>& settings);
Orientation editOrientation(const foundation::PlistDict& settings);

// What a key holds. A code text is a decimal code (kListValue "3"); a colour
// text is one of the colour texts; a real key also takes a whole number (the
// reset writes iconScale as 1).
enum class StoredType { Text, CodeText, ColorText, Integer, Real, Boolean, IntegerOrReal, TextList, IntegerList };

std::string_view storedTypeName(StoredType type);  // "real", "list of integers", ...

// The values a key accepts, both bounds included: the code table of a code
// text or of each element of a code list, or the bounds of the settings
// page's slider or stepper for a number.
struct ValueRange {
    double lowest;
    double highest;
};

// How the dock library reads a key into its state.
enum class DockReading {
    Unused,         // settings pages only
    Integer,        // the integer conversion
    Real32,         // the real conversion, held in single precision
    NegatedReal32,  // the same, used negated (stored positive)
    Boolean,        // the boolean conversion
    Text,           // a text as it stands; any other type is missing
    List,           // a copy of the stored list
    Color,          // the dock-side stored-colour reader
};

// One cell of the key table: nothing (the key is not used, not written or not
// touched), a fixed value, or the device list of the device the process runs on.
class TableValue {
public:
    TableValue() = default;
    TableValue(foundation::PlistValue value) : kind_(Kind::Fixed), value_(std::move(value)) {}
    TableValue(const char* text) : TableValue(foundation::PlistValue(text)) {}
    TableValue(bool flag) : TableValue(foundation::PlistValue(flag)) {}
    TableValue(int number) : TableValue(foundation::PlistValue(number)) {}
    TableValue(double number) : TableValue(foundation::PlistValue(number)) {}
    static TableValue deviceList();

    // The value now; the device list is resolved from foundation::deviceFacts().
    std::optional<foundation::PlistValue> resolve() const;

private:
    enum class Kind { None, Fixed, DeviceList };
    Kind kind_ = Kind::None;
    foundation::PlistValue value_;
};

struct KeyDescriptor {
    std::string key;                         // the stored key
    std::string baseKey;                     // the differentiated base name, else the key
    std::optional<Orientation> orientation;  // set for per-orientation keys
    StoredType storedType = StoredType::Text;
    std::optional<ValueRange> range;         // none: any value of the type
    std::optional<ChangeGroup> group;        // the notification that announces it
    DockReading dockReading = DockReading::Unused;
    TableValue missingKey;  // dock: file readable, key absent or of a wrong type
    TableValue noFile;      // dock: file missing or unreadable
    TableValue firstRun;    // seeded into a missing file at the dock's first start
    TableValue reset;       // written by "Reset to Defaults"
    TableValue page;        // shown by a settings page while the key is absent
    std::string_view meaning;  // what the key does, in a few words
    std::vector<std::string_view> codeTitles{};  // a code key's codes 0, 1, ... by name
};

// The whole table: one entry per stored key, per-orientation keys portrait first.
const std::vector<KeyDescriptor>& settingsKeys();
// The entry of a stored key ("tilt-landscape", "wraps"), or null.
const KeyDescriptor* keyDescriptor(std::string_view storedKey);

// Why `value` cannot be stored under the entry's key (a type other than its
// stored type, a malformed code or colour text, a number or code outside its
// range), as one sentence naming the key; nothing when it fits.
std::optional<std::string> valueMismatch(const KeyDescriptor& entry, const foundation::PlistValue& value);

// The default enabled applications for a device kind: "iPod touch" by its
// model text, else a pad by its idiom, else a phone (also without an idiom).
std::vector<std::string> defaultEnabledApps(const foundation::DeviceFacts& facts = foundation::deviceFacts());

// The keys "Reset to Defaults" sets, with their reset values and stored types.
foundation::PlistDict resetChanges();
// The dictionary the dock writes when it starts without a readable file.
foundation::PlistDict firstRunSettings();

}  // namespace contract
