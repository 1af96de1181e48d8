/*
 * Resolves one setting to the typed value that the dock works with. The key's table entry names a
 * reading, which is applied to the stored value first and to a table cell if that yields nothing;
 * without settings the no-file cell is used directly. Stored and table values share one
 * conversion, so narrowing and negation apply to both alike.
 */
#include "contract/DockValues.h"

#include "contract/ValueConversion.h"

namespace contract {
namespace {

// Rounds to float and widens again, so 0.1 becomes about 0.10000000149.
double asSinglePrecision(double value) { return static_cast<float>(value); }

// The stored (or table) value read the dock's way; nothing when it counts as missing.
std::optional<DockValue> read(DockReading reading, const foundation::PlistValue* value) {
    switch (reading) {
        // An engaged but empty value, unlike nullopt, counts as an answer and so stops the
        // fallback to the missing-key cell.
        case DockReading::Unused: return DockValue{};
        case DockReading::Integer:
            if (auto i = toInteger(value)) return DockValue(*i);
            return std::nullopt;
        case DockReading::Real32:
            if (auto r = toReal(value)) return DockValue(asSinglePrecision(*r));
            return std::nullopt;
        case DockReading::NegatedReal32:
            // Table cells pass through here too, so they hold the strength before negation: a cell
            // of 0.5 comes out as -0.5.
            if (auto r = toReal(value)) return DockValue(-asSinglePrecision(*r));
            return std::nullopt;
        case DockReading::Boolean:
            if (auto b = toBoolean(value)) return DockValue(*b);
            return std::nullopt;
        case DockReading::Text:
            if (const auto* s = value ? value->string() : nullptr) return DockValue(*s);
            return std::nullopt;
        case DockReading::List:
            if (const auto* a = value ? value->array() : nullptr) return DockValue(*a);
            return std::nullopt;
        case DockReading::Color:
            // Presence is enough: a malformed colour reads as opaque black and does not fall back
            // to the table.
            if (value) return DockValue(readStoredColorDockSide(value));
            return std::nullopt;
    }
    return std::nullopt;
}

DockValue fromTable(DockReading reading, const TableValue& cell) {
    const auto value = cell.resolve();
    // An empty cell means the dock has no value for this case.
    if (!value) return DockValue{};
    return read(reading, &*value).value_or(DockValue{});
}

}  // namespace

DockValue dockValue(const KeyDescriptor& entry, const std::optional<foundation::PlistDict>& settings) {
    if (!settings) return fromTable(entry.dockReading, entry.noFile);
    if (auto stored = read(entry.dockReading, valueForKey(*settings, entry.key))) return *stored;
    return fromTable(entry.dockReading, entry.missingKey);
}

DockValue dockValue(std::string_view key, const std::optional<foundation::PlistDict>& settings) {
    const KeyDescriptor* entry = keyDescriptor(key);
    return entry ? dockValue(*entry, settings) : DockValue{};
}

}  // namespace contract
