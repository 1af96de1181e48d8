#include "tools/orrery-defaults/ValueText.h"

#include <array>
#include <charconv>

namespace tools {
namespace {

std::string shortestReal(double real) {
    std::array<char, 64> buffer{};
    const auto end = std::to_chars(buffer.data(), buffer.data() + buffer.size(), real).ptr;
    std::string text(buffer.data(), end);
    if (text.find_first_of(".enai") == std::string::npos) text += ".0";
    return text;
}

template <class... Ts>
struct Overloaded : Ts... {
    using Ts::operator()...;
};

}  // namespace

std::string plainText(const foundation::PlistValue& value) {
    if (const auto* s = value.string()) return *s;
    if (const auto* i = value.integer()) return std::to_string(*i);
    if (const auto* r = value.real()) return shortestReal(*r);
    if (const auto* b = value.boolean()) return *b ? "true" : "false";
    return foundation::toXmlPlist(value).value_or("");
}

foundation::Json toJson(const foundation::PlistValue& value) {
    return std::visit(Overloaded{
                          [](const std::string& s) { return foundation::Json(s); },
                          [](std::int64_t i) { return foundation::Json(i); },
                          [](double r) { return foundation::Json(r); },
                          [](bool b) { return foundation::Json(b); },
                          [](const foundation::PlistArray& a) {
                              foundation::Json list = foundation::Json::array();
                              for (const auto& element : a) list.push(toJson(element));
                              return list;
                          },
                          [](const foundation::PlistDict& d) {
                              foundation::Json object = foundation::Json::object();
                              for (const auto& [key, element] : d) object.set(key, toJson(element));
                              return object;
                          },
                          [](const auto&) { return foundation::Json(); },
                      },
                      value.storage());
}

foundation::Json toJson(const contract::DockValue& value) {
    return std::visit(Overloaded{
                          [](std::monostate) { return foundation::Json(); },
                          [](const foundation::PlistArray& a) { return toJson(foundation::PlistValue(a)); },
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
