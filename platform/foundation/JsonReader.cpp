#include "platform/foundation/JsonReader.h"

#include <nlohmann/json.hpp>

#include <vector>

namespace foundation {
namespace {

using nlohmann::ordered_json;

// Builds the value from nlohmann's event parser: the library's own builder
// inserts each member by looking its name up among those before it
// (quadratic for an ordered object) and knows no depth limit.
class TreeBuilder final : public nlohmann::json_sax<ordered_json> {
public:
    bool null() override { return add(nullptr); }
    bool boolean(bool b) override { return add(b); }
    bool number_integer(number_integer_t i) override { return add(i); }
    bool number_unsigned(number_unsigned_t u) override { return add(u); }
    bool number_float(number_float_t d, const string_t&) override { return add(d); }
    bool string(string_t& s) override { return add(std::move(s)); }
    bool binary(binary_t&) override { return false; }  // JSON text has none
    bool start_object(std::size_t) override { return open(ordered_json::object()); }
    bool key(string_t& name) override {
        open_.back()->get_ref<ordered_json::object_t&>().emplace_back(std::move(name), nullptr);
        return true;
    }
    bool end_object() override {
        keepLastOfEachName(*open_.back());
        open_.pop_back();
        return true;
    }
    bool start_array(std::size_t) override { return open(ordered_json::array()); }
    bool end_array() override {
        open_.pop_back();
        return true;
    }
    bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception& error) override {
        // Without the library's "[json.exception.parse_error.101] " prefix.
        std::string_view what = error.what();
        auto idEnd = what.find("] ");
        problem_ = what.substr(idEnd == std::string_view::npos ? 0 : idEnd + 2);
        return false;
    }

    ordered_json take() { return std::move(root_); }
    const std::string& problem() const { return problem_; }

private:
    // The new value's place: the root, the end of the open array, or the
    // member whose name was read last.
    ordered_json* place(ordered_json value) {
        if (open_.empty()) {
            root_ = std::move(value);
            return &root_;
        }
        ordered_json& parent = *open_.back();
        if (parent.is_array()) {
            parent.get_ref<ordered_json::array_t&>().push_back(std::move(value));
            return &parent.back();
        }
        ordered_json& member = parent.get_ref<ordered_json::object_t&>().back().second;
        member = std::move(value);
        return &member;
    }

    bool add(ordered_json value) {
        place(std::move(value));
        return true;
    }

    // Open containers never move: only the innermost one grows.
    bool open(ordered_json container) {
        if (open_.size() >= kMaxJsonDepth) {
            problem_ = "nesting too deep (more than " + std::to_string(kMaxJsonDepth) + " levels)";
            return false;
        }
        open_.push_back(place(std::move(container)));
        return true;
    }

    ordered_json root_;
    std::vector<ordered_json*> open_;
    std::string problem_;
};

}  // namespace

std::optional<Json> parseJson(std::string_view text, std::string* problem) {
    TreeBuilder builder;
    if (!ordered_json::sax_parse(text.begin(), text.end(), &builder)) {
        if (problem) *problem = builder.problem();
        return std::nullopt;
    }
    return Json(builder.take());
}

}  // namespace foundation
