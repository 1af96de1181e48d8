#include "JsonReader.h"

#include "platform/foundation/JsonReader.h"

#include <stdexcept>

namespace docktest {

namespace {

// The tests keep their throwing accessors; the reading itself is the platform's.
Json fromPlatform(const foundation::Json& value) {
    struct Convert {
        Json operator()(std::nullptr_t) const { return Json(); }
        Json operator()(bool b) const { return Json(b); }
        Json operator()(std::int64_t i) const { return Json(double(i)); }
        Json operator()(double d) const { return Json(d); }
        Json operator()(const std::string& s) const { return Json(s); }
        Json operator()(const foundation::Json::Array& a) const {
            Json::Array out;
            for (const auto& element : a) out.push_back(fromPlatform(element));
            return Json(std::move(out));
        }
        Json operator()(const foundation::Json::Object& o) const {
            Json::Object out;
            for (const auto& [key, element] : o) out.insert_or_assign(key, fromPlatform(element));
            return Json(std::move(out));
        }
    };
    return std::visit(Convert{}, value.storage());
}

}  // namespace

bool Json::has(const std::string& key) const {
    auto o = std::get_if<Object>(&v_);
    return o && o->count(key);
}

const Json& Json::operator[](const std::string& key) const {
    auto o = std::get_if<Object>(&v_);
    if (!o) throw std::runtime_error("JSON: not an object when asking for '" + key + "'");
    auto it = o->find(key);
    if (it == o->end()) throw std::runtime_error("JSON: no member '" + key + "'");
    return it->second;
}

const Json& Json::operator[](std::size_t index) const {
    auto a = std::get_if<Array>(&v_);
    if (!a || index >= a->size()) throw std::runtime_error("JSON: no element " + std::to_string(index));
    return (*a)[index];
}

std::size_t Json::size() const {
    if (auto a = std::get_if<Array>(&v_)) return a->size();
    if (auto o = std::get_if<Object>(&v_)) return o->size();
    throw std::runtime_error("JSON: size of a scalar");
}

double Json::num() const {
    if (auto d = std::get_if<double>(&v_)) return *d;
    throw std::runtime_error("JSON: not a number");
}

bool Json::boolean() const {
    if (auto b = std::get_if<bool>(&v_)) return *b;
    throw std::runtime_error("JSON: not a boolean");
}

const std::string& Json::str() const {
    if (auto s = std::get_if<std::string>(&v_)) return *s;
    throw std::runtime_error("JSON: not a string");
}

const Json::Object& Json::object() const {
    if (auto o = std::get_if<Object>(&v_)) return *o;
    throw std::runtime_error("JSON: not an object");
}

std::vector<std::string> Json::strings() const {
    std::vector<std::string> out;
    for (std::size_t i = 0; i < size(); ++i) out.push_back((*this)[i].str());
    return out;
}

std::vector<double> Json::numbers() const {
    std::vector<double> out;
    for (std::size_t i = 0; i < size(); ++i) out.push_back((*this)[i].num());
    return out;
}

std::vector<Json> parseJsonSequence(std::string_view text) {
    std::vector<Json> values;
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t end = text.find('\n', start);
        if (end == std::string_view::npos) end = text.size();
        std::string_view line = text.substr(start, end - start);
        start = end + 1;
        if (line.find_first_not_of(" \t\r") == std::string_view::npos) continue;
        std::string problem;
        auto value = foundation::parseJson(line, &problem);
        if (!value) throw std::runtime_error("JSON: " + problem);
        values.push_back(fromPlatform(*value));
    }
    return values;
}

}  // namespace docktest
