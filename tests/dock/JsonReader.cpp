#include "JsonReader.h"

#include <cctype>
#include <charconv>
#include <stdexcept>

namespace docktest {

namespace {

class Parser {
public:
    explicit Parser(std::string_view text) : s_(text) {}

    bool atEnd() {
        skipSpace();
        return i_ >= s_.size();
    }

    Json value() {
        skipSpace();
        if (i_ >= s_.size()) fail("unexpected end");
        char c = s_[i_];
        if (c == '{') return object();
        if (c == '[') return array();
        if (c == '"') return Json(string());
        if (literal("true")) return Json(true);
        if (literal("false")) return Json(false);
        if (literal("null")) return Json();
        return Json(number());
    }

private:
    std::string_view s_;
    std::size_t i_ = 0;

    [[noreturn]] void fail(const std::string& what) {
        throw std::runtime_error("JSON: " + what + " at offset " + std::to_string(i_));
    }
    void skipSpace() {
        while (i_ < s_.size() && std::isspace(static_cast<unsigned char>(s_[i_]))) ++i_;
    }
    bool literal(std::string_view word) {
        if (s_.substr(i_, word.size()) != word) return false;
        i_ += word.size();
        return true;
    }
    void expect(char c) {
        skipSpace();
        if (i_ >= s_.size() || s_[i_] != c) fail(std::string("expected '") + c + "'");
        ++i_;
    }
    Json object() {
        expect('{');
        Json::Object members;
        skipSpace();
        if (s_[i_] == '}') {
            ++i_;
            return Json(std::move(members));
        }
        for (;;) {
            skipSpace();
            std::string key = string();
            expect(':');
            members[key] = value();
            skipSpace();
            if (i_ < s_.size() && s_[i_] == ',') { ++i_; continue; }
            expect('}');
            return Json(std::move(members));
        }
    }
    Json array() {
        expect('[');
        Json::Array items;
        skipSpace();
        if (s_[i_] == ']') {
            ++i_;
            return Json(std::move(items));
        }
        for (;;) {
            items.push_back(value());
            skipSpace();
            if (i_ < s_.size() && s_[i_] == ',') { ++i_; continue; }
            expect(']');
            return Json(std::move(items));
        }
    }
    std::string string() {
        expect('"');
        std::string out;
        while (i_ < s_.size() && s_[i_] != '"') {
            char c = s_[i_++];
            if (c != '\\') { out += c; continue; }
            if (i_ >= s_.size()) fail("bad escape");
            char e = s_[i_++];
            switch (e) {
            case 'n': out += '\n'; break;
            case 't': out += '\t'; break;
            case 'r': out += '\r'; break;
            case 'b': out += '\b'; break;
            case 'f': out += '\f'; break;
            case 'u': {
                unsigned code = std::stoul(std::string(s_.substr(i_, 4)), nullptr, 16);
                i_ += 4;
                if (code < 0x80) out += char(code);
                else if (code < 0x800) { out += char(0xC0 | (code >> 6)); out += char(0x80 | (code & 0x3F)); }
                else { out += char(0xE0 | (code >> 12)); out += char(0x80 | ((code >> 6) & 0x3F)); out += char(0x80 | (code & 0x3F)); }
                break;
            }
            default: out += e;
            }
        }
        expect('"');
        return out;
    }
    double number() {
        std::size_t start = i_;
        while (i_ < s_.size() && (std::isdigit(static_cast<unsigned char>(s_[i_])) || std::string_view("+-.eE").find(s_[i_]) != std::string_view::npos)) ++i_;
        double d = 0;
        auto [p, ec] = std::from_chars(s_.data() + start, s_.data() + i_, d);
        if (ec != std::errc() || p != s_.data() + i_) fail("bad number");
        return d;
    }
};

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
    Parser parser(text);
    std::vector<Json> values;
    while (!parser.atEnd()) values.push_back(parser.value());
    return values;
}

}  // namespace docktest
