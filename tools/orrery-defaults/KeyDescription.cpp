/*
 * Renders the settings key table as text, either as a bare list of names or as an aligned block
 * for one key. Both functions read the contract's descriptors and return a string, leaving the
 * printing to the caller. Values that may be absent go through one helper, and the caller chooses
 * the word that stands for absence.
 */
#include "tools/orrery-defaults/KeyDescription.h"

#include "tools/orrery-defaults/ValueText.h"

#include <charconv>
#include <sstream>

namespace tools {
namespace {

std::string cell(const contract::TableValue& value, const char* absent) {
    const auto resolved = value.resolve();
    return resolved ? oneLineText(*resolved, Reals::single) : absent;
}

std::string number(double value) {
    char buffer[32];
    // Without a precision, to_chars writes the shortest text that reads back as the same double,
    // so 0.1 stays "0.1". That never exceeds 24 characters, and as no terminator is written, the
    // returned end pointer sets the length.
    return std::string(buffer, std::to_chars(buffer, buffer + sizeof buffer, value).ptr);
}

}  // namespace

std::string keyList() {
    std::string list;
    for (const contract::KeyDescriptor& entry : contract::settingsKeys()) list += entry.key + '\n';
    return list;
}

std::string keyDescription(const contract::KeyDescriptor& entry) {
    std::ostringstream out;
    out << entry.key << ": " << entry.meaning << '\n';
    out << "  type          " << contract::storedTypeName(entry.storedType) << '\n';
    if (entry.range)
        out << "  range         " << number(entry.range->lowest) << " to " << number(entry.range->highest)
            << (entry.storedType == contract::StoredType::IntegerList ? " (each element)" : "") << '\n';
    // A code is simply the index of its title. Only the first row carries the label; the others
    // are padded to the same column.
    for (std::size_t code = 0; code < entry.codeTitles.size(); ++code)
        out << (code == 0 ? "  codes         " : "                ") << code << " " << entry.codeTitles[code] << '\n';
    out << "  notification  "
        << (entry.group ? std::string(contract::notificationName(*entry.group)) : std::string("none")) << '\n';
    out << "  default       " << cell(entry.missingKey, "none") << " (dock, key missing), "
        << cell(entry.noFile, "none") << " (dock, no settings file), " << cell(entry.page, "none")
        << " (settings page)\n";
    out << "  first run     " << cell(entry.firstRun, "not written") << '\n';
    out << "  reset         " << cell(entry.reset, "not touched") << '\n';
    return out.str();
}

}  // namespace tools
