/*
 * Turns settings values into text for people and into JSON. plainText tries the scalar types in
 * turn and leaves everything else to the XML writer; oneLineText adds quotes and brackets and
 * hands the scalars back to plainText. Both text forms and toJson use shownAsSingle, so a
 * single-precision value reads the same in each.
 */
#include "tools/orrery-defaults/ValueText.h"

#include "platform/foundation/PlistJson.h"

#include <array>
#include <charconv>

namespace tools {
namespace {

// The shortest form of 9.0 is "9", which gets ".0" added to keep it a real. The searched letters
// cover exponents as well as "inf" and "nan", which must not gain a suffix.
std::string shortestReal(double real) {
    std::array<char, 64> buffer{};
    const auto end = std::to_chars(buffer.data(), buffer.data() + buffer.size(), real).ptr;
    std::string text(buffer.data(), end);
    if (text.find_first_of(".enai") == std::string::npos) text += ".0";
    return text;
}

// The double nearest the shortest text of a single-precision value; other
// values as they are.
double shownAsSingle(double real) {
    // A value that survives the trip through float is taken as single precision:
    // 0.8500000238418579 does, prints as "0.85" and is parsed back as the double 0.85. The double
    // 0.85 itself does not survive, and is returned untouched.
    const float single = static_cast<float>(real);
    if (static_cast<double>(single) != real) return real;
    std::array<char, 64> buffer{};
    const auto end = std::to_chars(buffer.data(), buffer.data() + buffer.size(), single).ptr;
    double shown = real;
    std::from_chars(buffer.data(), end, shown);
    return shown;
}

// Gathers several lambdas into one callable, so std::visit picks the handler by ordinary overload
// resolution.
template <class... Ts>
struct Overloaded : Ts... {
    using Ts::operator()...;
};
// clang 14 does not deduce aggregate template arguments by itself.
template <class... Ts>
Overloaded(Ts...) -> Overloaded<Ts...>;

}  // namespace

std::string plainText(const foundation::PlistValue& value, Reals reals) {
    if (const auto* s = value.string()) return *s;
    if (const auto* i = value.integer()) return std::to_string(*i);
    if (const auto* r = value.real()) return shortestReal(reals == Reals::single ? shownAsSingle(*r) : *r);
    if (const auto* b = value.boolean()) return *b ? "true" : "false";
    // A value the XML writer cannot express gives an empty text rather than an error.
    std::string xml = foundation::toXmlPlist(value).value_or("");
    while (xml.ends_with('\n')) xml.pop_back();
    return xml;
}

std::string oneLineText(const foundation::PlistValue& value, Reals reals) {
    if (const auto* text = value.string()) return "\"" + *text + "\"";
    std::string line;
    if (const auto* array = value.array()) {
        // List elements go through plainText, so texts in a list carry no quotes: [a, b].
        for (const auto& element : *array) line += (line.empty() ? "" : ", ") + plainText(element, reals);
        return "[" + line + "]";
    }
    if (const auto* dict = value.dict()) {
        // Dictionary values recurse instead, so texts keep their quotes and nested lists their
        // brackets, as in {name: "a", sizes: [1, 2]}.
        for (const auto& [key, element] : *dict)
            line += (line.empty() ? "" : ", ") + key + ": " + oneLineText(element, reals);
        return "{" + line + "}";
    }
    return plainText(value, reals);
}

// The exact handlers win over the generic one, which takes the remaining alternatives as they are.
// A double must keep its own handler, or it would skip the single-precision rounding.
foundation::Json toJson(const contract::DockValue& value) {
    return std::visit(Overloaded{
                          [](std::monostate) { return foundation::Json(); },
                          [](const foundation::PlistArray& a) { return foundation::plistToJson(foundation::PlistValue(a)); },
                          [](const contract::Color& c) {
                              return foundation::Json(foundation::Json::Object{{"red", c.red()},
                                                                               {"green", c.green()},
                                                                               {"blue", c.blue()},
                                                                               {"alpha", c.alpha()}});
                          },
                          [](double real) { return foundation::Json(shownAsSingle(real)); },
                          [](const auto& scalar) { return foundation::Json(scalar); },
                      },
                      value);
}

}  // namespace tools
