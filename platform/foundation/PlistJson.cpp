/*
 * Turns a property-list value into JSON by recursion, one visitor overload per kind of value, and
 * wraps the finished tree in a Json.
 */
#include "platform/foundation/PlistJson.h"

#include <nlohmann/json.hpp>

namespace foundation {
namespace {

using nlohmann::ordered_json;

// Dictionaries are appended member by member (their names are distinct): a
// settings file may hold a great many keys.
ordered_json toJsonValue(const PlistValue& value) {
    struct Visitor {
        ordered_json operator()(const std::string& s) const { return s; }
        ordered_json operator()(std::int64_t i) const { return i; }
        ordered_json operator()(double d) const { return d; }
        ordered_json operator()(bool b) const { return b; }
        ordered_json operator()(const PlistArray& a) const {
            ordered_json out = ordered_json::array();
            auto& elements = out.get_ref<ordered_json::array_t&>();
            elements.reserve(a.size());
            for (const auto& item : a) elements.push_back(toJsonValue(item));
            return out;
        }
        ordered_json operator()(const PlistDict& d) const {
            ordered_json out = ordered_json::object();
            // Works on the underlying vector because inserting through the object interface
            // searches the existing names each time: 1000 keys would cost 499500 comparisons.
            // Skipping that search is right only while names are distinct, which the source
            // dictionary ensures.
            auto& members = out.get_ref<ordered_json::object_t&>();
            members.reserve(d.size());
            for (const auto& [key, item] : d) members.emplace_back(key, toJsonValue(item));
            return out;
        }
        ordered_json operator()(const PlistData& d) const {
            // Only the size survives, not the bytes: three bytes of data give {"dataBytes": 3}.
            // The cast stores it as a signed integer, like the other integers.
            return ordered_json::object({{"dataBytes", std::int64_t(d.size())}});
        }
        ordered_json operator()(const PlistDate& d) const {
            return ordered_json::object({{"dateSecondsSince2001", d.secondsSinceReference}});
        }
    };
    return std::visit(Visitor{}, value.storage());
}

}  // namespace

Json plistToJson(const PlistValue& value) { return Json(toJsonValue(value)); }

}  // namespace foundation
