// Property-list values and their reading and writing: XML in one linear pass
// each way, binary and unusual XML through libplist.
// Integer, real and boolean stay distinct types; reals round-trip exactly.
#pragma once

#include <cstdint>
#include <filesystem>
#include <map>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace foundation {

class PlistValue;
using PlistArray = std::vector<PlistValue>;
using PlistDict = std::map<std::string, PlistValue>;
using PlistData = std::vector<std::uint8_t>;
// A date as seconds since 2001-01-01 00:00:00 UTC, the property-list epoch.
struct PlistDate {
    double secondsSinceReference = 0;
    bool operator==(const PlistDate&) const = default;
};

class PlistValue {
public:
    using Storage =
        std::variant<std::string, std::int64_t, double, bool, PlistArray, PlistDict, PlistData, PlistDate>;

    PlistValue() : v_(std::string()) {}
    PlistValue(std::string s) : v_(std::move(s)) {}
    PlistValue(const char* s) : v_(std::string(s)) {}
    PlistValue(std::int64_t i) : v_(i) {}
    PlistValue(int i) : v_(std::int64_t(i)) {}
    PlistValue(double d) : v_(d) {}
    PlistValue(bool b) : v_(b) {}
    PlistValue(PlistArray a) : v_(std::move(a)) {}
    PlistValue(PlistDict d) : v_(std::move(d)) {}
    PlistValue(PlistData d) : v_(std::move(d)) {}
    PlistValue(PlistDate d) : v_(d) {}

    bool isString() const { return std::holds_alternative<std::string>(v_); }
    bool isInteger() const { return std::holds_alternative<std::int64_t>(v_); }
    bool isReal() const { return std::holds_alternative<double>(v_); }
    bool isBool() const { return std::holds_alternative<bool>(v_); }
    bool isArray() const { return std::holds_alternative<PlistArray>(v_); }
    bool isDict() const { return std::holds_alternative<PlistDict>(v_); }
    bool isData() const { return std::holds_alternative<PlistData>(v_); }
    bool isDate() const { return std::holds_alternative<PlistDate>(v_); }

    // Typed access; the pointer is null when the value holds another type.
    const std::string* string() const { return std::get_if<std::string>(&v_); }
    const std::int64_t* integer() const { return std::get_if<std::int64_t>(&v_); }
    const double* real() const { return std::get_if<double>(&v_); }
    const bool* boolean() const { return std::get_if<bool>(&v_); }
    const PlistArray* array() const { return std::get_if<PlistArray>(&v_); }
    const PlistDict* dict() const { return std::get_if<PlistDict>(&v_); }
    PlistDict* dict() { return std::get_if<PlistDict>(&v_); }
    const PlistData* data() const { return std::get_if<PlistData>(&v_); }
    const PlistDate* date() const { return std::get_if<PlistDate>(&v_); }

    const Storage& storage() const { return v_; }
    bool operator==(const PlistValue& o) const { return v_ == o.v_; }

private:
    Storage v_;
};

// Limits that keep outside input from exhausting the parser's stack or memory.
inline constexpr std::size_t kMaxPlistBytes = 16 * 1024 * 1024;
inline constexpr int kMaxPlistDepth = 64;
// Binary lists may refer to one object many times; each reference becomes its
// own value, so a small file could otherwise expand without bound.
inline constexpr std::size_t kMaxPlistValues = std::size_t(1) << 21;

// Any encoding libplist reads (XML, binary). Nothing for garbage, truncation,
// over-large, over-deep or over-expanding input, and for texts holding a NUL
// character. Never crashes. XML dates carry whole seconds only.
std::optional<PlistValue> parsePlist(std::span<const std::uint8_t> bytes);
std::optional<PlistValue> parsePlist(std::string_view bytes);
// The same, requiring a dictionary at the root.
std::optional<PlistDict> parsePlistDict(std::string_view bytes);

// Why a value has no XML text that parsePlist would accept.
enum class PlistWriteProblem { none, tooDeep, nulInText, dateOutOfRange, tooLarge, encoderFailed };
// A plain sentence for a user, such as "it nests deeper than 64 levels".
std::string describe(PlistWriteProblem problem);

// XML property-list text, held to the limits parsePlist reads within. Nothing
// when the value nests deeper than kMaxPlistDepth, holds a text with a NUL
// character, a date whose seconds do not fit 32 bits, or when the text would
// be longer than kMaxPlistBytes; `problem`, when given, says which.
std::optional<std::string> toXmlPlist(const PlistValue& value, PlistWriteProblem* problem = nullptr);

}  // namespace foundation
