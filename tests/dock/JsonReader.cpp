/*
 * Splits text into lines, parses each as one JSON value and hands out cursors into the parsed
 * trees. A cursor shares ownership of its whole tree, points at one node and carries the path that
 * led there. Indexing yields a new cursor on the same tree with a longer path, and the typed
 * accessors check the node's type before reading it, so a mismatch throws with that path.
 */
#include "JsonReader.h"

#include "platform/foundation/JsonReader.h"

#include <nlohmann/json.hpp>

#include <stdexcept>

namespace docktest {

// The node must lie inside the tree that dump owns, because only a bare pointer to it is kept.
Json::Json(std::shared_ptr<const nlohmann::ordered_json> dump, const nlohmann::ordered_json& node, std::string place)
    : dump_(std::move(dump)), node_(&node), place_(std::move(place)) {}

void Json::fail(const std::string& what) const { throw std::runtime_error("JSON: " + what + " at " + place_); }

bool Json::isNull() const { return node_->is_null(); }
bool Json::isObject() const { return node_->is_object(); }
bool Json::isArray() const { return node_->is_array(); }
bool Json::has(const std::string& key) const { return node_->is_object() && node_->contains(key); }

Json Json::operator[](const std::string& key) const {
    if (!node_->is_object()) fail("not an object when asking for '" + key + "'");
    // Uses find because the library's const operator[] has undefined behaviour for a missing key.
    auto found = node_->find(key);
    if (found == node_->end()) fail("no member '" + key + "'");
    return Json(dump_, *found, place_ + "." + key);
}

Json Json::operator[](std::size_t index) const {
    if (!node_->is_array() || index >= node_->size()) fail("no element " + std::to_string(index));
    return Json(dump_, (*node_)[index], place_ + "[" + std::to_string(index) + "]");
}

std::size_t Json::size() const {
    if (!node_->is_array() && !node_->is_object()) fail("size of a scalar");
    return node_->size();
}

double Json::num() const {
    if (!node_->is_number()) fail("not a number");
    return node_->get<double>();
}

bool Json::boolean() const {
    if (!node_->is_boolean()) fail("not a boolean");
    return node_->get<bool>();
}

std::string Json::str() const {
    if (!node_->is_string()) fail("not a string");
    return node_->get<std::string>();
}

// A non-empty object passes size() but throws at element 0; an empty one gives an empty list.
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
        // For a last line without a newline this steps past the end and stops the loop.
        start = end + 1;
        if (line.find_first_not_of(" \t\r") == std::string_view::npos) continue;
        std::string problem;
        auto value = foundation::parseJson(line, &problem);
        if (!value) throw std::runtime_error("JSON: " + problem);
        // The tree is moved to its final place before a cursor takes its address. Blank lines take
        // no number in the path.
        auto dump = std::make_shared<const nlohmann::ordered_json>(std::move(value->value()));
        values.push_back(Json(dump, *dump, "dump " + std::to_string(values.size())));
    }
    return values;
}

}  // namespace docktest
