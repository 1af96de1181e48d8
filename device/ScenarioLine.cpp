/*
 * Turns the text of a scenario line into words and checked values. `scenarioWords` strips the
 * comment and splits the rest; the `Arguments` methods then convert single words and throw
 * `BadLine` with a message for the scenario's author when one does not fit. `writeValue` builds on
 * them for typed settings, and `shortMessage` keeps messages that echo input to a bounded length.
 */
#include "device/ScenarioLine.h"

#include "platform/foundation/Json.h"
#include "tools/orrery-defaults/TypedValue.h"

#include <charconv>
#include <cmath>

namespace device {
namespace {

// Longest span one `advance` or `drag` may cover: each 1/60 s is one step.
constexpr double kMaxSeconds = 3600;
// Longest message shown whole, and how much of a longer one is kept.
constexpr std::size_t kMaxMessageBytes = 300;
constexpr std::size_t kKeptMessageBytes = 200;

bool isBlank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

// A "#" opens a comment only at the start of the line or after a blank: "tap 3 # x" becomes "tap 3
// ", while "a#b" stays whole.
std::string_view withoutComment(std::string_view line) {
    for (std::size_t i = 0; i < line.size(); ++i) {
        if (line[i] == '#' && (i == 0 || isBlank(line[i - 1]))) return line.substr(0, i);
    }
    return line;
}

// Each word keeps its offset in the line, which `restFrom` needs to recover the original spacing.
std::vector<Arguments::Word> splitWords(std::string_view line) {
    std::vector<Arguments::Word> words;
    std::size_t i = 0;
    while (i < line.size()) {
        while (i < line.size() && isBlank(line[i])) ++i;
        std::size_t start = i;
        while (i < line.size() && !isBlank(line[i])) ++i;
        if (i > start) words.push_back({line.substr(start, i - start), start});
    }
    return words;
}

}  // namespace

std::string quoted(std::string_view s) { return "\"" + std::string(s) + "\""; }

std::string shortMessage(std::string message) {
    if (message.size() <= kMaxMessageBytes) return message;
    // 300 bytes pass whole, 301 are cut. If a three-byte character starts at byte index 199, index
    // 200 is a continuation byte, so the cut moves back to 199 and drops the whole character.
    std::size_t kept = kKeptMessageBytes;
    while (kept > 0 && (static_cast<unsigned char>(message[kept]) & 0xC0) == 0x80) --kept;  // not inside a character
    const std::size_t length = message.size();
    message.resize(kept);
    return message + "... (cut; the message is " + std::to_string(length) + " bytes long)";
}

std::optional<std::string> notTextProblem(std::string_view line) {
    // Positions are reported counting from 1, so a NUL at index 0 is "byte 1".
    if (const auto nul = line.find('\0'); nul != std::string_view::npos)
        return "a NUL character at byte " + std::to_string(nul + 1) + ": a scenario line must be text";
    if (const auto malformed = foundation::malformedUtf8At(line)) {
        static const char* hex = "0123456789ABCDEF";
        const auto byte = static_cast<unsigned char>(line[*malformed]);
        return "byte " + std::to_string(*malformed + 1) + " (0x" + hex[byte >> 4] + hex[byte & 15] +
               ") is not UTF-8: a scenario line must be UTF-8 text";
    }
    return std::nullopt;
}

void Arguments::expectCount(std::size_t n, const char* usage) const {
    if (count() != n) throw BadLine{"usage: " + std::string(usage)};
}

void Arguments::expectCountBetween(std::size_t lo, std::size_t hi, const char* usage) const {
    if (count() < lo || count() > hi) throw BadLine{"usage: " + std::string(usage)};
}

std::int64_t Arguments::integer(std::size_t i, const char* what) const {
    std::string_view w = word(i);
    std::int64_t value = 0;
    auto [end, ec] = std::from_chars(w.data(), w.data() + w.size(), value);
    // The whole word must be consumed: "12x" fails on the leftover, and a value beyond 64 bits
    // fails through `ec`.
    if (ec != std::errc() || end != w.data() + w.size())
        throw BadLine{std::string(what) + " must be an integer, not " + quoted(w)};
    return value;
}

double Arguments::number(std::size_t i, const char* what) const {
    std::string_view w = word(i);
    double value = 0;
    auto [end, ec] = std::from_chars(w.data(), w.data() + w.size(), value);
    // std::from_chars accepts "inf" and "nan", so finiteness needs its own test.
    if (ec != std::errc() || end != w.data() + w.size() || !std::isfinite(value))
        throw BadLine{std::string(what) + " must be a number, not " + quoted(w)};
    return value;
}

double Arguments::seconds(std::size_t i) const {
    double s = number(i, "SECONDS");
    if (s < 0 || s > kMaxSeconds) throw BadLine{"SECONDS must lie between 0 and " + std::to_string(int(kMaxSeconds))};
    return s;
}

std::string Arguments::restFrom(std::size_t i) const {
    if (i >= count()) return "";
    // `words_[0]` is the command name, hence the shift by one. Blanks inside the text survive: for
    // "write k -string a  b", argument 2 onward gives "a  b" with both spaces.
    std::string_view rest = line_.substr(words_[i + 1].offset);
    while (!rest.empty() && isBlank(rest.back())) rest.remove_suffix(1);
    return std::string(rest);
}

std::optional<Arguments> scenarioWords(std::string_view line) {
    // Stripped before splitting, so the offsets match the line that `Arguments` stores.
    line = withoutComment(line);
    auto words = splitWords(line);
    if (words.empty()) return std::nullopt;
    return Arguments(line, std::move(words));
}

std::string writeUsage() { return std::string("write KEY ") + tools::kTypedValueForms; }

foundation::PlistValue writeValue(const Arguments& a) {
    if (a.count() < 2) throw BadLine{"usage: " + writeUsage()};
    const std::string type(a.word(1));
    std::vector<std::string> words;
    if (type == "-string") {
        // The text counts as one value, and "-string" with nothing after it gives an empty string.
        words.push_back(a.restFrom(2));
    } else {
        for (std::size_t i = 2; i < a.count(); ++i) words.emplace_back(a.word(i));
    }
    std::string problem;
    auto value = tools::parseTypedValue(type, words, problem);
    if (!value) throw BadLine{"write " + std::string(a.word(0)) + ": " + problem};
    return *value;
}

}  // namespace device
