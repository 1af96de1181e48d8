// The simulator's dump output, read by the platform's JSON reader, seen
// through accessors that fail a test with a message (instead of crashing)
// when the shape is not as asked.
#pragma once

#include <nlohmann/json_fwd.hpp>

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace docktest {

// A place in one dump; it keeps the dump alive.
class Json {
public:
    bool isNull() const;
    bool isObject() const;
    bool isArray() const;
    bool has(const std::string& key) const;

    // Throw std::runtime_error naming the place when the shape is not as asked.
    Json operator[](const std::string& key) const;
    Json operator[](std::size_t index) const;
    std::size_t size() const;
    double num() const;  // an integer or a real
    bool boolean() const;
    std::string str() const;
    std::vector<std::string> strings() const;
    std::vector<double> numbers() const;

private:
    friend std::vector<Json> parseJsonSequence(std::string_view text);
    Json(std::shared_ptr<const nlohmann::ordered_json> dump, const nlohmann::ordered_json& node, std::string place);
    [[noreturn]] void fail(const std::string& what) const;

    std::shared_ptr<const nlohmann::ordered_json> dump_;
    const nlohmann::ordered_json* node_;
    std::string place_;  // as "dump.dock.loaded[2]"
};

// Every JSON value in the text, one per line (the simulator prints one line per dump).
std::vector<Json> parseJsonSequence(std::string_view text);

}  // namespace docktest
