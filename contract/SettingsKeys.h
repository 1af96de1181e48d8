// Every settings key with its stored type, its change group and the value each
// side uses for it: the dock when the key is missing and when the file cannot
// be read, first-run seeding, "Reset to Defaults" and the settings pages. The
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

enum class StoredType { Text, Integer, Real, Boolean, IntegerOrReal, TextList, IntegerList };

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
    std::optional<ChangeGroup> group;        // the notification that announces it
    DockReading dockReading = DockReading::Unused;
    TableValue missingKey;  // dock: file readable, key absent or of a wrong type
    TableValue noFile;      // dock: file missing or unreadable
    TableValue firstRun;    // seeded into a missing file at the dock's first start
    TableValue reset;       // written by "Reset to Defaults"
    TableValue page;        // shown by a settings page while the key is absent
};

// The whole table: one entry per stored key, per-orientation keys portrait first.
const std::vector<KeyDescriptor>& settingsKeys();
// The entry of a stored key ("tilt-landscape", "wraps"), or null.
const KeyDescriptor* keyDescriptor(std::string_view storedKey);

// The default enabled applications for a device kind: "iPod touch" by its
// model text, else a pad by its idiom, else a phone (also without an idiom).
std::vector<std::string> defaultEnabledApps(const foundation::DeviceFacts& facts = foundation::deviceFacts());

// The keys "Reset to Defaults" sets, with their reset values and stored types.
foundation::PlistDict resetChanges();
// The dictionary the dock writes when it starts without a readable file.
foundation::PlistDict firstRunSettings();

}  // namespace contract
