// A JSON value for the tools' and the simulator's output, built member by
// member; the value itself is an nlohmann::ordered_json (members keep their
// insertion order), reached through value() by code that reads it.
#pragma once

#include <nlohmann/json_fwd.hpp>

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace foundation {

class Json {
public:
    using Array = std::vector<Json>;
    using Object = std::vector<std::pair<std::string, Json>>;

    Json();
    Json(std::nullptr_t) : Json() {}
    Json(bool b);
    Json(int i) : Json(std::int64_t(i)) {}
    Json(std::int64_t i);
    Json(double d);
    Json(const char* s) : Json(std::string(s)) {}
    Json(std::string s);
    Json(Array elements);
    // In one pass however many members: a repeated name keeps its first place
    // and its last value, as set() would give.
    Json(Object members);
    explicit Json(nlohmann::ordered_json value);

    Json(const Json& other);
    Json(Json&& other) noexcept;
    Json& operator=(const Json& other);
    Json& operator=(Json&& other) noexcept;
    ~Json();

    static Json array() { return Json(Array{}); }
    static Json object() { return Json(Object{}); }

    // Object: sets (or replaces) a member; each call looks through the members
    // already set, so build an object of many members from an Object instead.
    // Array: appends. Either turns any other value into an object or an array.
    Json& set(const std::string& key, Json value);
    Json& push(Json value);
    // Sets each member of the object `other`, in its order.
    Json& merge(Json other);

    // See dumpJson.
    std::string dump(int indent = 2) const;

    // Valid until this Json is assigned to, moved from or destroyed.
    const nlohmann::ordered_json& value() const { return *v_; }
    nlohmann::ordered_json& value() { return *v_; }

private:
    std::unique_ptr<nlohmann::ordered_json> v_;  // never null
};

// The text of a value, on one line when `indent` is 0 or less, else one member
// or element per line. Reals are written in the shortest form that reads back
// to the same double (std::to_chars), with a ".0" when that form has neither
// a point nor an exponent, so that they still read as reals; NaN and the
// infinities, which JSON cannot write, as null. Malformed UTF-8 in a text
// becomes U+FFFD, so the output is always valid JSON.
std::string dumpJson(const nlohmann::ordered_json& value, int indent = 2);

// Well-formed UTF-8, which JSON texts and bus names must be: the length of
// the character starting at byte `at` of `text` (1 for ASCII), or 0 when the
// bytes there are not one (a stray continuation byte, a cut or overlong
// sequence, a surrogate, beyond U+10FFFF).
std::size_t utf8CharacterLength(std::string_view text, std::size_t at);
// Where `text` stops being well-formed UTF-8, or nothing when it is.
std::optional<std::size_t> malformedUtf8At(std::string_view text);

// Leaves each member name of an object once, in one pass: a repeated name
// keeps its first place and its last value. Anything but an object is left as
// it is.
void keepLastOfEachName(nlohmann::ordered_json& object);

}  // namespace foundation
