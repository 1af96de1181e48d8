/*
 * Turns property-list XML into a PlistValue and back. read() hands the whole text to expat, whose
 * callbacks drive a Reader: open containers wait on a stack, a scalar's text is gathered until its
 * element ends, and a refusal stops the parse and leaves an empty result. write() puts the header
 * into a Writer's buffer, then the Writer walks the value recursively, appending lines and
 * reporting a refusal through the caller's PlistWriteProblem. Dates pass both ways through a pair
 * of calendar helpers that are each other's inverse.
 */
#include "platform/foundation/XmlPlist.h"

#include <expat.h>

#include <charconv>
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <limits>
#include <memory>
#include <vector>

namespace foundation::xmlplist {

namespace {

// Seconds from 1970-01-01 to 2001-01-01, the property-list epoch.
constexpr std::int64_t kReferenceFromUnix = 978307200;

// Days from 1970-01-01 to the civil date (proleptic Gregorian).
std::int64_t daysFromCivil(std::int64_t y, unsigned m, unsigned d) {
    // Years are counted from March, so a leap day comes last and January and February belong to
    // the year before. 2001-01-01 becomes year 2000: era 5, yoe 0, doy 306, giving 5 * 146097 +
    // 306 - 719468 = 11323 days, which times 86400 is kReferenceFromUnix.
    y -= m <= 2;
    // Division truncates toward zero; the -399 makes it round down for negative years, so yoe
    // stays in 0..399.
    const std::int64_t era = (y >= 0 ? y : y - 399) / 400;
    const unsigned yoe = unsigned(y - era * 400);
    const unsigned doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + std::int64_t(doe) - 719468;
}

// Inverse of daysFromCivil, with the same March-based years: 11323 gives era 5, doe 306, yoe 0, mp
// 10, and so 2001-01-01.
void civilFromDays(std::int64_t z, std::int64_t& y, unsigned& m, unsigned& d) {
    z += 719468;
    const std::int64_t era = (z >= 0 ? z : z - 146096) / 146097;
    const unsigned doe = unsigned(z - era * 146097);
    // Takes the leap days out before dividing by 365. The last term matters on the final day of an
    // era only: for doe 146096 it makes the result 399 instead of 400.
    const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const unsigned mp = (5 * doy + 2) / 153;
    d = doy - (153 * mp + 2) / 5 + 1;
    m = mp < 10 ? mp + 3 : mp - 9;
    y = std::int64_t(yoe) + era * 400 + (m <= 2);
}

// ---- Reading ---------------------------------------------------------------

bool isSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }

bool allSpace(std::string_view text) {
    for (char c : text)
        if (!isSpace(c)) return false;
    return true;
}

// The number must fill the whole text. from_chars skips no white space and takes no leading plus,
// so those fail here, as do empty text, trailing characters and values out of range.
template <class Number>
bool wholeNumber(std::string_view text, Number& value) {
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    return error == std::errc() && end == text.data() + text.size();
}

// Decimal only, as writers write it: "010" or " 1" is for the lenient reader.
std::optional<PlistValue> integerOf(std::string_view text) {
    const bool negative = !text.empty() && text.front() == '-';
    const std::string_view digits = negative ? text.substr(1) : text;
    // Refuses "", "-", "010" and "-0", which from_chars alone would partly accept.
    if (digits.empty() || (digits.size() > 1 && digits.front() == '0') || (negative && digits == "0")) return std::nullopt;
    if (negative) {
        std::int64_t value = 0;
        if (!wholeNumber(text, value)) return std::nullopt;
        return PlistValue(value);
    }
    // Beyond the signed range, the unsigned value's bit pattern, as libplist keeps it.
    std::uint64_t value = 0;
    // 18446744073709551615 is kept as -1, and the writer would print it as -1; anything larger
    // fails.
    if (!wholeNumber(text, value)) return std::nullopt;
    return PlistValue(static_cast<std::int64_t>(value));
}

std::optional<PlistValue> realOf(std::string_view text) {
    // from_chars accepts "infinity" but no plus sign, so the plus that appendReal writes is
    // removed first. A minus behind it is refused, or "+-1" would read as -1.
    if (!text.empty() && text.front() == '+') {  // "+infinity"
        text.remove_prefix(1);
        if (!text.empty() && text.front() == '-') return std::nullopt;
    }
    double value = 0;
    if (!wholeNumber(text, value)) return std::nullopt;
    return PlistValue(value);
}

// "YYYY-MM-DDTHH:MM:SSZ", whole seconds, as writers write dates.
std::optional<PlistValue> dateOf(std::string_view text) {
    // The length comes first so that the fixed positions exist.
    if (text.size() != 20 || text[4] != '-' || text[7] != '-' || text[10] != 'T' || text[13] != ':' ||
        text[16] != ':' || text[19] != 'Z')
        return std::nullopt;
    unsigned year = 0, month = 0, day = 0, hour = 0, minute = 0, second = 0;
    // The fields are unsigned, so a sign or a space inside one fails the parse.
    if (!wholeNumber(text.substr(0, 4), year) || !wholeNumber(text.substr(5, 2), month) ||
        !wholeNumber(text.substr(8, 2), day) || !wholeNumber(text.substr(11, 2), hour) ||
        !wholeNumber(text.substr(14, 2), minute) || !wholeNumber(text.substr(17, 2), second))
        return std::nullopt;
    if (month < 1 || month > 12 || day < 1 || day > 31 || hour > 23 || minute > 59 || second > 59) return std::nullopt;
    const std::int64_t unix = daysFromCivil(year, month, day) * 86400 + hour * 3600 + minute * 60 + second;
    const std::int64_t seconds = unix - kReferenceFromUnix;
    // The same 32-bit range that splitDate() enforces when writing; the latest date that passes is
    // 2069-01-19T03:14:07Z.
    if (seconds < std::numeric_limits<std::int32_t>::min() || seconds > std::numeric_limits<std::int32_t>::max())
        return std::nullopt;
    return PlistValue(PlistDate{double(seconds)});
}

int base64Digit(char c) {
    if (c >= 'A' && c <= 'Z') return c - 'A';
    if (c >= 'a' && c <= 'z') return c - 'a' + 26;
    if (c >= '0' && c <= '9') return c - '0' + 52;
    if (c == '+') return 62;
    if (c == '/') return 63;
    return -1;
}

// Base64 with white space between the digits and "=" padding at the end only.
std::optional<PlistValue> dataOf(std::string_view text) {
    PlistData bytes;
    bytes.reserve(text.size() / 4 * 3);
    std::uint32_t bits = 0;
    int count = 0, padding = 0;
    for (char c : text) {
        if (isSpace(c)) continue;
        if (c == '=') {
            ++padding;
            continue;
        }
        const int digit = base64Digit(c);
        // A digit after "=" is refused, so padding can stand only at the end.
        if (digit < 0 || padding) return std::nullopt;
        bits = (bits << 6) | std::uint32_t(digit);
        if (++count == 4) {
            bytes.push_back(std::uint8_t(bits >> 16));
            bytes.push_back(std::uint8_t(bits >> 8));
            bytes.push_back(std::uint8_t(bits));
            bits = 0;
            count = 0;
        }
    }
    // One leftover digit holds just 6 bits, less than a byte. Two leftover digits need exactly two
    // "=", three need one, and a text ending on a full group takes none.
    if (count == 1 || (count && count + padding != 4) || (!count && padding)) return std::nullopt;
    // Two digits hold 12 bits and three hold 18; the shifts drop the unused low bits. "TQ==" gives
    // 19 * 64 + 16 = 1232, and 1232 >> 4 is 77, the letter M.
    if (count >= 2) bytes.push_back(std::uint8_t(bits >> (count == 2 ? 4 : 10)));
    if (count == 3) bytes.push_back(std::uint8_t(bits >> 2));
    return PlistValue(std::move(bytes));
}

enum class Tag { plist, dict, array, key, string, integer, real, date, data, trueValue, falseValue, unknown };

// The match is exact and case-sensitive; an unknown name makes Reader::start() give up on the
// whole text.
Tag tagOf(const char* name) {
    static constexpr std::pair<const char*, Tag> tags[] = {
        {"plist", Tag::plist},     {"dict", Tag::dict},       {"array", Tag::array},
        {"key", Tag::key},         {"string", Tag::string},   {"integer", Tag::integer},
        {"real", Tag::real},       {"date", Tag::date},       {"data", Tag::data},
        {"true", Tag::trueValue},  {"false", Tag::falseValue}};
    for (const auto& [text, tag] : tags)
        if (std::strcmp(name, text) == 0) return tag;
    return Tag::unknown;
}

// Builds the value as the elements arrive, with a stack of open containers
// (no recursion, so depth costs nothing but the stack). Anything it does not
// take stops the parse and leaves the text to the lenient reader.
class Reader {
public:
    explicit Reader(XML_Parser parser) : parser_(parser) {}

    // Moves the result out, so it is good for one call. Empty also when the text held no value,
    // such as a bare plist element.
    std::optional<PlistValue> take() { return failed_ ? std::nullopt : std::move(root_); }

    void start(const char* name) {
        if (failed_) return;
        const Tag tag = tagOf(name);
        // An open scalar here means an element nested inside text; a filled root_ means a second
        // top-level value.
        if (scalar_ || root_ || tag == Tag::unknown) return fail();
        if (tag == Tag::plist) {
            // The plist wrapper may be absent, but it may appear only once and only outside the
            // containers.
            if (seenPlist_ || !stack_.empty()) return fail();
            seenPlist_ = true;
            return;
        }
        // The two sides are equal in exactly the wrong cases: a key while one is already pending,
        // or a value while none is.
        if (!stack_.empty() && stack_.back().isDict && (tag == Tag::key) == stack_.back().key.has_value())
            return fail();  // a dictionary alternates keys and values
        if (tag == Tag::key && (stack_.empty() || !stack_.back().isDict)) return fail();  // a key outside a dictionary
        if (tag == Tag::dict || tag == Tag::array) {
            stack_.push_back(Container{tag == Tag::dict, {}, {}, std::nullopt});
            return;
        }
        scalar_ = tag;
        // Clearing is needed because the last scalar may have left its text here or had it moved
        // out.
        text_.clear();
    }

    // Needs no element name: expat has already matched the tags, and scalar_ and the stack tell
    // what is closing.
    void end() {
        if (failed_) return;
        if (scalar_) {
            const Tag tag = *scalar_;
            scalar_.reset();
            if (tag == Tag::key) {
                // The stack cannot be empty here, since start() takes a key only directly inside a
                // dictionary.
                stack_.back().key = std::move(text_);
                return;
            }
            auto value = scalarOf(tag);
            if (!value) return fail();
            return place(std::move(*value));
        }
        if (stack_.empty()) return;  // </plist>
        // The container leaves the stack before it is placed, so that place() finds its parent on
        // top, or an empty stack for the root.
        Container done = std::move(stack_.back());
        stack_.pop_back();
        if (done.key) return fail();  // a key without its value
        place(done.isDict ? PlistValue(std::move(done.dict)) : PlistValue(std::move(done.array)));
    }

    // expat may deliver one run of text in several pieces, so they are appended. Outside a scalar
    // only the white space between elements is accepted.
    void text(const char* s, int length) {
        if (failed_) return;
        if (scalar_) {
            text_.append(s, std::size_t(length));
        } else if (!allSpace(std::string_view(s, std::size_t(length)))) {
            fail();
        }
    }

    // Stopping without resumption makes XML_Parse report an error. expat may still deliver a few
    // callbacks after the stop, which is why each handler checks failed_ first.
    void fail() {
        if (failed_) return;
        failed_ = true;
        XML_StopParser(parser_, XML_FALSE);
    }

private:
    // Only the member that isDict selects is filled. `key` is set from the end of a key element
    // until its value is placed, also while that value is itself an open container.
    struct Container {
        bool isDict;
        PlistDict dict;
        PlistArray array;
        std::optional<std::string> key;
    };

    std::optional<PlistValue> scalarOf(Tag tag) {
        switch (tag) {
            // Moving is fine because start() clears text_ before the next scalar.
            case Tag::string: return PlistValue(std::move(text_));
            case Tag::integer: return integerOf(text_);
            case Tag::real: return realOf(text_);
            case Tag::date: return dateOf(text_);
            case Tag::data: return dataOf(text_);
            case Tag::trueValue: return allSpace(text_) ? std::optional<PlistValue>(true) : std::nullopt;
            case Tag::falseValue: return allSpace(text_) ? std::optional<PlistValue>(false) : std::nullopt;
            default: return std::nullopt;
        }
    }

    // In a dictionary the key is present, because start() refuses a value without one.
    void place(PlistValue value) {
        if (stack_.empty()) {
            root_ = std::move(value);
            return;
        }
        Container& into = stack_.back();
        if (!into.isDict) {
            into.array.push_back(std::move(value));
            return;
        }
        // Keys arrive sorted from writers: the hint makes each insert constant.
        // A repeated key keeps the last value.
        into.dict.insert_or_assign(into.dict.end(), std::move(*into.key), std::move(value));
        // The string was moved out but the optional still counts as set; without the reset the
        // next key would be refused.
        into.key.reset();
    }

    XML_Parser parser_;
    std::vector<Container> stack_;
    // The scalar or key element now open, whose characters go to text_; empty between elements.
    std::optional<Tag> scalar_;
    std::string text_;
    std::optional<PlistValue> root_;
    bool seenPlist_ = false;
    bool failed_ = false;
};

// ---- Writing ---------------------------------------------------------------

// A date split into the whole seconds and microseconds libplist stores, or
// nothing when the seconds do not fit its 32-bit field.
bool splitDate(double secondsSinceReference, int32_t& seconds, int32_t& micros) {
    if (!std::isfinite(secondsSinceReference)) return false;
    // Rounding down keeps the fraction non-negative before 2001 as well: -0.25 becomes second -1
    // and 750000 microseconds.
    double whole = std::floor(secondsSinceReference);
    double fraction = std::round((secondsSinceReference - whole) * 1e6);
    // A fraction such as 0.9999999 rounds up to a full 1000000 microseconds and is carried into
    // the seconds, which must happen before the range check.
    if (fraction >= 1e6) whole += 1, fraction -= 1e6;
    if (whole < double(std::numeric_limits<int32_t>::min()) || whole > double(std::numeric_limits<int32_t>::max()))
        return false;
    seconds = int32_t(whole);
    micros = int32_t(fraction);
    return true;
}

void appendEscaped(std::string& out, std::string_view text) {
    // Start of the run not yet copied. Runs are appended whole: for "a<b" first "a", then the
    // replacement, and "b" after the loop.
    std::size_t plain = 0;
    for (std::size_t k = 0; k < text.size(); ++k) {
        const char* replacement = nullptr;
        switch (text[k]) {
            case '&': replacement = "&amp;"; break;
            case '<': replacement = "&lt;"; break;
            case '>': replacement = "&gt;"; break;
            case '\r': replacement = "&#13;"; break;
            // Continues the for loop, not just the switch, so plain characters skip the appends
            // below.
            default: continue;
        }
        out.append(text.substr(plain, k - plain));
        out.append(replacement);
        plain = k + 1;
    }
    out.append(text.substr(plain));
}

void appendBase64Line(std::string& out, const std::uint8_t* bytes, std::size_t count) {
    static constexpr char digits[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    for (std::size_t k = 0; k < count; k += 3) {
        // Only the last group can be short, and its missing digits become "=". Callers pass
        // multiples of three bytes except on the final line, so padding cannot land inside the
        // data.
        const std::size_t have = std::min<std::size_t>(3, count - k);
        std::uint32_t bits = std::uint32_t(bytes[k]) << 16;
        if (have > 1) bits |= std::uint32_t(bytes[k + 1]) << 8;
        if (have > 2) bits |= bytes[k + 2];
        out += digits[(bits >> 18) & 63];
        out += digits[(bits >> 12) & 63];
        out += have > 1 ? digits[(bits >> 6) & 63] : '=';
        out += have > 2 ? digits[bits & 63] : '=';
    }
}

void appendReal(std::string& out, double d) {
    if (std::isnan(d)) return out.append("nan"), void();
    if (std::isinf(d)) return out.append(d > 0 ? "+infinity" : "-infinity"), void();
    if (d == 0) return out.append("0.0"), void();  // -0.0 too
    char buffer[32];
    // 17 significant digits are enough for any double to read back unchanged; 0.1 comes out as
    // 0.10000000000000001. to_chars ignores the locale, so the decimal point is stable.
    auto result = std::to_chars(buffer, buffer + sizeof buffer, d, std::chars_format::general, 17);
    out.append(buffer, result.ptr);
}

class Writer {
public:
    explicit Writer(PlistWriteProblem& problem) : problem_(problem) {}

    // `depth` counts the containers around the value. The visit picks the put() overload for the
    // stored type, and containers call back here for their items. After a false result the buffer
    // holds partial text and must be dropped.
    bool write(const PlistValue& value, int depth) {
        return std::visit([&](const auto& v) { return put(v, depth); }, value.storage());
    }
    // Exposes the buffer itself, so the header that write() stores in it counts toward the size
    // limit.
    std::string& text() { return out_; }

private:
    bool refuse(PlistWriteProblem why) {
        problem_ = why;
        return false;
    }
    void indent(int depth) { out_.append(std::size_t(depth), '\t'); }
    bool tooLarge() const { return out_.size() > kMaxPlistBytes; }

    // Inserts the text as it stands, so callers must pass text without markup characters; the
    // numbers and dates given here have none.
    bool element(const char* tag, std::string_view escapedText) {
        out_ += '<';
        out_ += tag;
        out_ += '>';
        out_ += escapedText;
        out_ += "</";
        out_ += tag;
        out_ += ">\n";
        return true;
    }
    bool text(const char* tag, const std::string& s) {
        // XML has no way to express a NUL character, not even as a reference, so such keys and
        // strings are refused.
        if (s.find('\0') != std::string::npos) return refuse(PlistWriteProblem::nulInText);
        out_ += '<';
        out_ += tag;
        out_ += '>';
        appendEscaped(out_, s);
        out_ += "</";
        out_ += tag;
        out_ += ">\n";
        return true;
    }

    bool put(const std::string& s, int) { return text("string", s); }
    bool put(std::int64_t i, int) {
        char buffer[24];
        auto result = std::to_chars(buffer, buffer + sizeof buffer, i);
        return element("integer", std::string_view(buffer, std::size_t(result.ptr - buffer)));
    }
    bool put(double d, int) {
        std::string real;
        appendReal(real, d);
        return element("real", real);
    }
    bool put(bool b, int) {
        out_ += b ? "<true/>\n" : "<false/>\n";
        return true;
    }
    bool put(const PlistDate& d, int) {
        int32_t seconds = 0, micros = 0;
        if (!splitDate(d.secondsSinceReference, seconds, micros)) return refuse(PlistWriteProblem::dateOutOfRange);
        // Only whole seconds reach the text and `micros` goes unused. As splitDate() rounds down,
        // -0.25 is written as 2000-12-31T23:59:59Z.
        const std::int64_t unix = std::int64_t(seconds) + kReferenceFromUnix;
        std::int64_t days = unix / 86400, rest = unix % 86400;
        // Before 1970 the remainder is negative: -1 gives day 0 and rest -1, corrected to day -1
        // and rest 86399, or 23:59:59 of the day before.
        if (rest < 0) rest += 86400, --days;
        std::int64_t year;
        unsigned month, day;
        civilFromDays(days, year, month, day);
        char buffer[40];
        std::snprintf(buffer, sizeof buffer, "%04lld-%02u-%02uT%02lld:%02lld:%02lldZ", static_cast<long long>(year),
                      month, day, static_cast<long long>(rest / 3600), static_cast<long long>(rest / 60 % 60),
                      static_cast<long long>(rest % 60));
        return element("date", buffer);
    }
    // Lines of base64 as wide as libplist makes them at this depth.
    bool put(const PlistData& data, int depth) {
        out_ += "<data>\n";
        // Each level takes 8 digits off the line, down to a minimum of 4: depth 0 gives 76 digits
        // or 57 bytes, depth 3 gives 52 or 39. The count stays a multiple of four, so every line
        // but the last encodes whole groups.
        const std::size_t digitsPerLine = std::size_t(std::max(4, 76 - 8 * depth));
        const std::size_t bytesPerLine = digitsPerLine / 4 * 3;
        for (std::size_t k = 0; k < data.size(); k += bytesPerLine) {
            indent(depth);
            appendBase64Line(out_, data.data() + k, std::min(bytesPerLine, data.size() - k));
            out_ += '\n';
            if (tooLarge()) return refuse(PlistWriteProblem::tooLarge);
        }
        indent(depth);
        out_ += "</data>\n";
        return true;
    }
    bool put(const PlistArray& array, int depth) {
        // Tested before anything is written or visited, which bounds the recursion. An empty
        // container at the limit is refused too.
        if (depth + 1 > kMaxPlistDepth) return refuse(PlistWriteProblem::tooDeep);
        if (array.empty()) return out_ += "<array/>\n", true;
        out_ += "<array>\n";
        for (const PlistValue& item : array) {
            indent(depth + 1);
            if (!write(item, depth + 1)) return false;
            // Checking after each item stops a huge value early instead of building all of its
            // text first.
            if (tooLarge()) return refuse(PlistWriteProblem::tooLarge);
        }
        indent(depth);
        out_ += "</array>\n";
        return true;
    }
    bool put(const PlistDict& dict, int depth) {
        if (depth + 1 > kMaxPlistDepth) return refuse(PlistWriteProblem::tooDeep);
        if (dict.empty()) return out_ += "<dict/>\n", true;
        out_ += "<dict>\n";
        for (const auto& [key, item] : dict) {
            indent(depth + 1);
            if (!text("key", key)) return false;
            indent(depth + 1);
            if (!write(item, depth + 1)) return false;
            if (tooLarge()) return refuse(PlistWriteProblem::tooLarge);
        }
        indent(depth);
        out_ += "</dict>\n";
        return true;
    }

    PlistWriteProblem& problem_;
    std::string out_;
};

}  // namespace

std::optional<PlistValue> read(std::string_view text) {
    // The null encoding lets the document declare its own; the handlers receive UTF-8 either way.
    // The owning pointer frees the parser on every return path.
    std::unique_ptr<XML_ParserStruct, decltype(&XML_ParserFree)> parser(XML_ParserCreate(nullptr), XML_ParserFree);
    if (!parser) return std::nullopt;
    Reader reader(parser.get());
    // The handlers get this pointer back as their first argument, so the reader must live until
    // XML_Parse returns.
    XML_SetUserData(parser.get(), &reader);
    XML_SetElementHandler(
        parser.get(), [](void* r, const XML_Char* name, const XML_Char**) { static_cast<Reader*>(r)->start(name); },
        [](void* r, const XML_Char*) { static_cast<Reader*>(r)->end(); });
    XML_SetCharacterDataHandler(parser.get(), [](void* r, const XML_Char* s, int length) {
        static_cast<Reader*>(r)->text(s, length);
    });
    // Entities of the file's own are for the lenient reader (which expands none).
    XML_SetEntityDeclHandler(parser.get(), [](void* r, const XML_Char*, int, const XML_Char*, int, const XML_Char*,
                                              const XML_Char*, const XML_Char*, const XML_Char*) {
        static_cast<Reader*>(r)->fail();
    });
    // XML_Parse takes its length as an int, so a longer text has to be turned away before the cast
    // below.
    if (text.size() > std::size_t(std::numeric_limits<int>::max())) return std::nullopt;
    // XML_TRUE marks this as the final piece, so an element left open is an error. A stop by
    // Reader::fail() ends here as well.
    if (XML_Parse(parser.get(), text.data(), int(text.size()), XML_TRUE) != XML_STATUS_OK) return std::nullopt;
    return reader.take();
}

std::optional<std::string> write(const PlistValue& value, PlistWriteProblem& problem) {
    Writer writer(problem);
    std::string& out = writer.text();
    out = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
          "<!DOCTYPE plist PUBLIC \"-//Apple//DTD PLIST 1.0//EN\" \"http://www.apple.com/DTDs/PropertyList-1.0.dtd\">\n"
          "<plist version=\"1.0\">\n";
    if (!writer.write(value, 0)) return std::nullopt;
    out += "</plist>\n";
    // Catches what the checks inside containers do not see: a large string at the root and the
    // closing tags.
    if (out.size() > kMaxPlistBytes) {
        problem = PlistWriteProblem::tooLarge;
        return std::nullopt;
    }
    problem = PlistWriteProblem::none;
    // `out` is a reference into the writer, so without the move the whole text would be copied.
    return std::move(out);
}

}  // namespace foundation::xmlplist
