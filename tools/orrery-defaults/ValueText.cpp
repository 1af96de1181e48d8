/*
 * Renders settings values for output, as plain text or as JSON. plainText tries the scalar kinds
 * in turn and leaves the rest to the XML writer, giving an empty text if that fails. toJson
 * dispatches on the alternative the variant holds.
 */
#include "tools/orrery-defaults/ValueText.h"

#include "platform/foundation/PlistJson.h"

#include <array>
#include <charconv>

namespace tools {
namespace {

std::string shortestReal(double real) {
    std::array<char, 64> buffer{};
    const auto end = std::to_chars(buffer.data(), buffer.data() + buffer.size(), real).ptr;
    std::string text(buffer.data(), end);
    // to_chars writes 2.0 as "2", which gains ".0" here, while 100000.0 comes out as "1e+05" and
    // stays. The letters n, a and i keep "nan" and "inf" from gaining a suffix.
    if (text.find_first_of(".enai") == std::string::npos) text += ".0";
    return text;
}

template <class... Ts>
struct Overloaded : Ts... {
    using Ts::operator()...;
};
// clang 14 does not deduce aggregate template arguments by itself.
template <class... Ts>
Overloaded(Ts...) -> Overloaded<Ts...>;

}  // namespace

std::string plainText(const foundation::PlistValue& value) {
    if (const auto* s = value.string()) return *s;
    if (const auto* i = value.integer()) return std::to_string(*i);
    if (const auto* r = value.real()) return shortestReal(*r);
    if (const auto* b = value.boolean()) return *b ? "true" : "false";
    return foundation::toXmlPlist(value).value_or("");
}

foundation::Json toJson(const contract::DockValue& value) {
    // The generic lambda takes the alternatives not named above it. For an exact match overload
    // resolution prefers the non-template lambdas, so their order does not matter.
    return std::visit(Overloaded{
                          [](std::monostate) { return foundation::Json(); },
                          [](const foundation::PlistArray& a) { return foundation::plistToJson(foundation::PlistValue(a)); },
                          [](const contract::Color& c) {
                              return foundation::Json(foundation::Json::Object{{"red", c.red()},
                                                                               {"green", c.green()},
                                                                               {"blue", c.blue()},
                                                                               {"alpha", c.alpha()}});
                          },
                          [](const auto& scalar) { return foundation::Json(scalar); },
                      },
                      value);
}

}  // namespace tools
