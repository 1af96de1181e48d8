#include "platform/foundation/JsonReader.h"

#include <charconv>
#include <cstdint>

namespace foundation {
namespace {

constexpr int kMaxDepth = 256;

class Reader {
public:
    explicit Reader(std::string_view text) : text_(text) {}

    std::optional<foundation::Json> document() {
        auto value = parseValue(0);
        skipSpace();
        if (value && pos_ != text_.size()) return fail("unexpected text after the value");
        return value;
    }

    std::string problem() const { return problem_ + " at offset " + std::to_string(pos_); }

private:
    std::optional<foundation::Json> fail(const char* what) {
        if (problem_.empty()) problem_ = what;
        return std::nullopt;
    }

    void skipSpace() {
        while (pos_ < text_.size() && (text_[pos_] == ' ' || text_[pos_] == '\n' || text_[pos_] == '\r' || text_[pos_] == '\t')) ++pos_;
    }

    bool consume(std::string_view word) {
        if (text_.substr(pos_, word.size()) != word) return false;
        pos_ += word.size();
        return true;
    }

    std::optional<foundation::Json> parseValue(int depth) {
        if (depth > kMaxDepth) return fail("nesting too deep");
        skipSpace();
        if (pos_ >= text_.size()) return fail("unexpected end");
        char c = text_[pos_];
        if (c == '{') return parseObject(depth);
        if (c == '[') return parseArray(depth);
        if (c == '"') {
            auto s = parseString();
            if (!s) return std::nullopt;
            return foundation::Json(std::move(*s));
        }
        if (consume("true")) return foundation::Json(true);
        if (consume("false")) return foundation::Json(false);
        if (consume("null")) return foundation::Json(nullptr);
        return parseNumber();
    }

    std::optional<foundation::Json> parseObject(int depth) {
        ++pos_;
        foundation::Json object = foundation::Json::object();
        skipSpace();
        if (consume("}")) return object;
        while (true) {
            skipSpace();
            if (pos_ >= text_.size() || text_[pos_] != '"') return fail("expected a member name");
            auto key = parseString();
            if (!key) return std::nullopt;
            skipSpace();
            if (!consume(":")) return fail("expected ':'");
            auto value = parseValue(depth + 1);
            if (!value) return std::nullopt;
            object.set(*key, std::move(*value));
            skipSpace();
            if (consume("}")) return object;
            if (!consume(",")) return fail("expected ',' or '}'");
        }
    }

    std::optional<foundation::Json> parseArray(int depth) {
        ++pos_;
        foundation::Json array = foundation::Json::array();
        skipSpace();
        if (consume("]")) return array;
        while (true) {
            auto value = parseValue(depth + 1);
            if (!value) return std::nullopt;
            array.push(std::move(*value));
            skipSpace();
            if (consume("]")) return array;
            if (!consume(",")) return fail("expected ',' or ']'");
        }
    }

    std::optional<std::uint32_t> parseHex4() {
        if (pos_ + 4 > text_.size()) return std::nullopt;
        std::uint32_t value = 0;
        auto [end, ec] = std::from_chars(text_.data() + pos_, text_.data() + pos_ + 4, value, 16);
        if (ec != std::errc() || end != text_.data() + pos_ + 4) return std::nullopt;
        pos_ += 4;
        return value;
    }

    static void appendUtf8(std::string& out, std::uint32_t cp) {
        if (cp < 0x80) {
            out += char(cp);
        } else if (cp < 0x800) {
            out += char(0xC0 | (cp >> 6));
            out += char(0x80 | (cp & 0x3F));
        } else if (cp < 0x10000) {
            out += char(0xE0 | (cp >> 12));
            out += char(0x80 | ((cp >> 6) & 0x3F));
            out += char(0x80 | (cp & 0x3F));
        } else {
            out += char(0xF0 | (cp >> 18));
            out += char(0x80 | ((cp >> 12) & 0x3F));
            out += char(0x80 | ((cp >> 6) & 0x3F));
            out += char(0x80 | (cp & 0x3F));
        }
    }

    std::optional<std::string> parseString() {
        ++pos_;
        std::string out;
        while (pos_ < text_.size()) {
            char c = text_[pos_++];
            if (c == '"') return out;
            if (static_cast<unsigned char>(c) < 0x20) {
                fail("control character in a string");
                return std::nullopt;
            }
            if (c != '\\') {
                out += c;
                continue;
            }
            if (pos_ >= text_.size()) break;
            char e = text_[pos_++];
            switch (e) {
                case '"': out += '"'; break;
                case '\\': out += '\\'; break;
                case '/': out += '/'; break;
                case 'b': out += '\b'; break;
                case 'f': out += '\f'; break;
                case 'n': out += '\n'; break;
                case 'r': out += '\r'; break;
                case 't': out += '\t'; break;
                case 'u': {
                    auto cp = parseHex4();
                    if (!cp) {
                        fail("bad \\u escape");
                        return std::nullopt;
                    }
                    if (*cp >= 0xD800 && *cp < 0xDC00 && consume("\\u")) {
                        auto low = parseHex4();
                        if (!low || *low < 0xDC00 || *low >= 0xE000) {
                            fail("bad surrogate pair");
                            return std::nullopt;
                        }
                        *cp = 0x10000 + ((*cp - 0xD800) << 10) + (*low - 0xDC00);
                    }
                    appendUtf8(out, *cp);
                    break;
                }
                default:
                    fail("bad escape");
                    return std::nullopt;
            }
        }
        fail("unterminated string");
        return std::nullopt;
    }

    std::optional<foundation::Json> parseNumber() {
        std::size_t start = pos_;
        if (pos_ < text_.size() && text_[pos_] == '-') ++pos_;
        bool integral = true;
        while (pos_ < text_.size()) {
            char c = text_[pos_];
            if (c >= '0' && c <= '9') {
                ++pos_;
            } else if (c == '.' || c == 'e' || c == 'E' || c == '+' || c == '-') {
                integral = false;
                ++pos_;
            } else {
                break;
            }
        }
        const char* first = text_.data() + start;
        const char* last = text_.data() + pos_;
        if (first == last) return fail("unexpected character");
        if (integral) {
            std::int64_t i = 0;
            auto [end, ec] = std::from_chars(first, last, i);
            if (ec == std::errc() && end == last) return foundation::Json(i);
        }
        double d = 0;
        auto [end, ec] = std::from_chars(first, last, d);
        if (ec != std::errc() || end != last) return fail("bad number");
        return foundation::Json(d);
    }

    std::string_view text_;
    std::size_t pos_ = 0;
    std::string problem_;
};

}  // namespace

std::optional<foundation::Json> parseJson(std::string_view text, std::string* problem) {
    Reader reader(text);
    auto value = reader.document();
    if (!value && problem) *problem = reader.problem();
    return value;
}

}  // namespace foundation
