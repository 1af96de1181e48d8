/*
 * Turns a type flag and its words into a property-list value. parseWords picks a parser by the
 * flag, and a word that does not fit throws BadWord. parseTypedValue catches it and hands back an
 * empty result with the problem text, so this exception stays inside the file.
 */
#include "tools/orrery-defaults/TypedValue.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>

namespace tools {
namespace {

struct BadWord {
    std::string problem;
};

// from_chars takes no "+" sign; one is allowed in front of a number without
// its own sign. An empty result is never a number.
std::string_view withoutPlusSign(std::string_view text) {
    // "+5" becomes "5" and "+-5" becomes empty. "++5" becomes "+5", which from_chars then refuses.
    if (!text.starts_with('+')) return text;
    return text.size() > 1 && text[1] != '-' ? text.substr(1) : std::string_view();
}

std::string quoted(std::string_view text) { return "\"" + std::string(text) + "\""; }

std::int64_t parseInteger(std::string_view text) {
    const std::string_view digits = withoutPlusSign(text);
    std::int64_t value = 0;
    const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
    // from_chars stops at the first character it cannot use: "12x" yields 12 with `end` at the
    // "x", so the end must be checked too. A number beyond 64 bits sets `error`.
    if (digits.empty() || error != std::errc() || end != digits.data() + digits.size())
        throw BadWord{"not an integer: " + quoted(text)};
    return value;
}

double parseReal(std::string_view text) {
    const std::string_view digits = withoutPlusSign(text);
    double value = 0;
    const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
    // from_chars reads "inf" and "nan" as valid doubles, so finiteness needs its own test.
    if (digits.empty() || error != std::errc() || end != digits.data() + digits.size() || !std::isfinite(value))
        throw BadWord{"not a finite real number: " + quoted(text)};
    return value;
}

bool parseBoolean(std::string_view text) {
    std::string word(text);
    // tolower is undefined for negative values other than EOF, which a plain char can hold for
    // non-ASCII bytes, hence the unsigned char parameter.
    std::transform(word.begin(), word.end(), word.begin(), [](unsigned char c) { return char(std::tolower(c)); });
    if (word == "true" || word == "yes" || word == "1") return true;
    if (word == "false" || word == "no" || word == "0") return false;
    throw BadWord{"not a boolean (true/false, yes/no, 1/0): " + quoted(text)};
}

// The long spellings other settings tools use.
std::string_view canonicalType(std::string_view type) {
    if (type == "-integer") return "-int";
    if (type == "-real") return "-float";
    if (type == "-boolean") return "-bool";
    return type;
}

foundation::PlistValue parseWords(std::string_view spelledType, std::span<const std::string> words) {
    const std::string_view type = canonicalType(spelledType);
    const bool isList = type == "-array" || type == "-int-array";
    const bool isScalar = type == "-string" || type == "-int" || type == "-float" || type == "-bool";
    if (!isList && !isScalar) throw BadWord{"unknown value type " + quoted(spelledType) + "; one of " + kTypedValueForms};
    // This check must precede the words[0] reads below, since `words` may be empty. The message
    // repeats the flag as the user spelled it.
    if (isScalar && words.size() != 1) throw BadWord{std::string(spelledType) + " takes exactly one value"};
    if (type == "-string") return words[0];
    if (type == "-int") return parseInteger(words[0]);
    if (type == "-float") return parseReal(words[0]);
    if (type == "-bool") return parseBoolean(words[0]);
    foundation::PlistArray list;
    // No words give an empty list, which is a valid value. One bad integer rejects the whole list.
    for (const std::string& word : words) {
        if (type == "-array") list.emplace_back(word);
        else list.emplace_back(parseInteger(word));
    }
    return list;
}

}  // namespace

std::optional<foundation::PlistValue> parseTypedValue(std::string_view type, std::span<const std::string> words,
                                                      std::string& problem) {
    try {
        return parseWords(type, words);
    } catch (const BadWord& bad) {
        // `problem` is written only here, so on success it keeps whatever the caller had in it.
        problem = bad.problem;
        return std::nullopt;
    }
}

}  // namespace tools
