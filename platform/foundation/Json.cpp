#include "platform/foundation/Json.h"

#include <nlohmann/json.hpp>

#include <charconv>
#include <cmath>
#include <string_view>
#include <unordered_map>
#include <utility>

namespace foundation {

using nlohmann::ordered_json;

Json::Json() : v_(std::make_unique<ordered_json>()) {}
Json::Json(bool b) : v_(std::make_unique<ordered_json>(b)) {}
Json::Json(std::int64_t i) : v_(std::make_unique<ordered_json>(i)) {}
Json::Json(double d) : v_(std::make_unique<ordered_json>(d)) {}
Json::Json(std::string s) : v_(std::make_unique<ordered_json>(std::move(s))) {}
Json::Json(ordered_json value) : v_(std::make_unique<ordered_json>(std::move(value))) {}

Json::Json(Array elements) : v_(std::make_unique<ordered_json>(ordered_json::array())) {
    auto& out = v_->get_ref<ordered_json::array_t&>();
    out.reserve(elements.size());
    for (Json& element : elements) out.push_back(std::move(*element.v_));
}

// Appended rather than inserted: ordered_json looks every inserted name up
// among the members before it.
Json::Json(Object members) : v_(std::make_unique<ordered_json>(ordered_json::object())) {
    auto& out = v_->get_ref<ordered_json::object_t&>();
    out.reserve(members.size());
    for (auto& [key, value] : members) out.emplace_back(std::move(key), std::move(*value.v_));
    keepLastOfEachName(*v_);
}

Json::Json(const Json& other) : v_(std::make_unique<ordered_json>(*other.v_)) {}
// The value moves; what is left is null (or, assigned to, the other's old value).
Json::Json(Json&& other) noexcept : v_(std::exchange(other.v_, std::make_unique<ordered_json>())) {}
Json& Json::operator=(const Json& other) {
    v_ = std::make_unique<ordered_json>(*other.v_);
    return *this;
}
Json& Json::operator=(Json&& other) noexcept {
    v_.swap(other.v_);
    return *this;
}
Json::~Json() = default;

Json& Json::set(const std::string& key, Json value) {
    if (!v_->is_object()) *v_ = ordered_json::object();
    (*v_)[key] = std::move(*value.v_);
    return *this;
}

Json& Json::push(Json value) {
    if (!v_->is_array()) *v_ = ordered_json::array();
    v_->push_back(std::move(*value.v_));
    return *this;
}

Json& Json::merge(Json other) {
    if (!other.v_->is_object()) return *this;
    for (auto& [key, value] : other.v_->get_ref<ordered_json::object_t&>()) set(key, Json(std::move(value)));
    return *this;
}

std::string Json::dump(int indent) const { return dumpJson(*v_, indent); }

namespace {

// One scalar as nlohmann writes it (texts escaped, malformed UTF-8 replaced).
void writeScalar(std::string& out, const ordered_json& scalar) {
    out += scalar.dump(-1, ' ', false, ordered_json::error_handler_t::replace);
}

// The shortest text that reads back to the same double, with ".0" on an
// integral value so that readers still see a real. nlohmann's own form
// (Grisu2, fixed or exponent by magnitude) differs from it for about 3% of
// widened floats (99.99600219726563 for 99.99600219726562) and for round
// values (100000.0 for 1e+05), and dumps keep the form they have always had.
void writeReal(std::string& out, double d) {
    if (!std::isfinite(d)) {
        out += "null";
        return;
    }
    char buffer[32];
    const std::string_view text(buffer, std::to_chars(buffer, buffer + sizeof buffer, d).ptr - buffer);
    out += text;
    if (text.find_first_of(".e") == std::string_view::npos) out += ".0";
}

void newline(std::string& out, int indent, int depth) {
    if (indent <= 0) return;
    out += '\n';
    out.append(std::size_t(indent) * std::size_t(depth), ' ');
}

void write(std::string& out, const ordered_json& value, int indent, int depth) {
    if (value.is_number_float()) return writeReal(out, value.get<double>());
    if (!value.is_structured() || value.empty()) return writeScalar(out, value);
    const bool isObject = value.is_object();
    out += isObject ? '{' : '[';
    for (auto member = value.begin(); member != value.end(); ++member) {
        if (member != value.begin()) out += ',';
        newline(out, indent, depth + 1);
        if (isObject) {
            writeScalar(out, ordered_json(member.key()));
            out += indent > 0 ? ": " : ":";
        }
        write(out, *member, indent, depth + 1);
    }
    newline(out, indent, depth);
    out += isObject ? '}' : ']';
}

}  // namespace

std::string dumpJson(const ordered_json& value, int indent) {
    std::string out;
    write(out, value, indent, 0);
    return out;
}

std::size_t utf8CharacterLength(std::string_view text, std::size_t at) {
    const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
    const unsigned char lead = byte(at);
    if (lead < 0x80) return 1;
    // The second byte's range depends on the lead: that excludes overlong
    // forms, surrogates and code points past U+10FFFF.
    unsigned char low = 0x80, high = 0xBF;
    std::size_t length = 0;
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        if (lead == 0xE0) low = 0xA0;
        if (lead == 0xED) high = 0x9F;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        if (lead == 0xF0) low = 0x90;
        if (lead == 0xF4) high = 0x8F;
    } else {
        return 0;
    }
    if (text.size() - at < length) return 0;
    if (byte(at + 1) < low || byte(at + 1) > high) return 0;
    for (std::size_t i = 2; i < length; ++i)
        if ((byte(at + i) & 0xC0) != 0x80) return 0;
    return length;
}

std::optional<std::size_t> malformedUtf8At(std::string_view text) {
    for (std::size_t at = 0; at < text.size();) {
        const std::size_t length = utf8CharacterLength(text, at);
        if (length == 0) return at;
        at += length;
    }
    return std::nullopt;
}

void keepLastOfEachName(ordered_json& object) {
    if (!object.is_object() || object.size() < 2) return;
    auto& members = object.get_ref<ordered_json::object_t&>();
    // Indexed through iterators: ordered_map's operator[] takes a name.
    const auto first = members.begin();
    std::unordered_map<std::string_view, std::size_t> last;
    last.reserve(members.size());
    for (auto member = first; member != members.end(); ++member) last[member->first] = member - first;
    if (last.size() == members.size()) return;
    ordered_json::object_t kept;
    kept.reserve(last.size());
    for (const auto& member : members) {
        auto found = last.find(member.first);
        if (found == last.end()) continue;  // its first place is taken already
        kept.emplace_back(member.first, std::move(first[found->second].second));
        last.erase(found);
    }
    members = std::move(kept);
}

}  // namespace foundation
