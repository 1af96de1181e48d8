// The simulator's dump output as values with accessors that fail a test
// with a message (instead of crashing) when the shape is not as asked.
#pragma once

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace docktest {

class Json {
public:
    using Array = std::vector<Json>;
    using Object = std::map<std::string, Json>;

    Json() = default;
    explicit Json(bool b) : v_(b) {}
    explicit Json(double d) : v_(d) {}
    explicit Json(std::string s) : v_(std::in_place_type<std::string>, std::move(s)) {}
    explicit Json(Array a) : v_(std::in_place_type<Array>, std::move(a)) {}
    explicit Json(Object o) : v_(std::in_place_type<Object>, std::move(o)) {}

    bool isNull() const { return std::holds_alternative<std::nullptr_t>(v_); }
    bool isObject() const { return std::holds_alternative<Object>(v_); }
    bool isArray() const { return std::holds_alternative<Array>(v_); }
    bool has(const std::string& key) const;

    // Throws std::runtime_error naming the path when the shape is not as asked,
    // so a test fails with a message instead of crashing.
    const Json& operator[](const std::string& key) const;
    const Json& operator[](std::size_t index) const;
    std::size_t size() const;
    double num() const;
    bool boolean() const;
    const std::string& str() const;
    std::vector<std::string> strings() const;
    std::vector<double> numbers() const;
    const Object& object() const;

private:
    std::variant<std::nullptr_t, bool, double, std::string, Array, Object> v_ = nullptr;
};

// Every JSON value in the text, one per line (the simulator prints one line per dump).
std::vector<Json> parseJsonSequence(std::string_view text);

}  // namespace docktest
