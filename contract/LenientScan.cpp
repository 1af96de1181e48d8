/*
 * Reads numbers and booleans from the start of a text, ignoring leading blanks and whatever
 * follows the part that was understood. Reals go through two stages: a hand-written scan marks off
 * the numeric prefix, then from_chars converts just that prefix. Integers and booleans are read
 * directly, character by character. Nothing reports an error: text without a number gives 0 or
 * false, and values out of range saturate or, for tiny reals, become 0.
 */
#include "contract/LenientScan.h"

#include <algorithm>
#include <charconv>
#include <limits>
#include <system_error>

namespace contract {
namespace {

bool isBlank(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

bool isDigit(char c) { return c >= '0' && c <= '9'; }

std::string_view skipBlanks(std::string_view text) {
    std::size_t i = 0;
    while (i < text.size() && isBlank(text[i])) ++i;
    return text.substr(i);
}

std::size_t skipDigits(std::string_view text, std::size_t i) {
    while (i < text.size() && isDigit(text[i])) ++i;
    return i;
}

// Exponents beyond this saturate; every such number is already out of range.
constexpr std::int64_t kExponentCap = 1'000'000;

// The numeric prefix of a text: its sign, the unsigned part that from_chars
// reads, and the decimal order of its leading digit, which tells an
// overflow from an underflow when from_chars finds the value out of range.
struct NumberPrefix {
    // Stays false when there is no digit, and the scan then answers 0.
    bool found = false;
    bool negative = false;
    std::string_view unsignedPart;
    // The number of digits before the decimal point once the exponent is applied: 3 for "123", -1
    // for "0.05", 401 for "1e400". It stays 0 when all digits are zero.
    std::int64_t order = 0;
};

// On entry `end` is the index of the "e"; it moves past the exponent only if digits follow, so
// "2e+" is read as 2.
std::int64_t scanExponent(std::string_view text, std::size_t& end) {
    std::size_t i = end + 1;
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
    const std::size_t digitsStart = i;
    std::int64_t exponent = 0;
    for (; i < text.size() && isDigit(text[i]); ++i)
        exponent = std::min(exponent * 10 + (text[i] - '0'), kExponentCap);
    if (i == digitsStart) return 0;  // "e" without digits is not part of the number
    end = i;
    return negative ? -exponent : exponent;
}

NumberPrefix scanNumberPrefix(std::string_view text) {
    text = skipBlanks(text);
    NumberPrefix prefix;
    std::size_t i = 0;
    // The sign is taken off here because from_chars accepts a minus but no plus.
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) prefix.negative = text[i++] == '-';
    const std::size_t intStart = i;
    const std::size_t intEnd = skipDigits(text, intStart);
    std::size_t fracStart = intEnd, fracEnd = intEnd;
    if (intEnd < text.size() && text[intEnd] == '.') {
        fracStart = intEnd + 1;
        fracEnd = skipDigits(text, fracStart);
    }
    // One digit on either side of the point is enough, so ".5" and "5." are numbers and "." is
    // not. Words such as "inf" and "nan" stop here as well and never reach from_chars.
    if (intEnd == intStart && fracEnd == fracStart) return prefix;
    std::size_t end = fracEnd;
    std::int64_t exponent = 0;
    if (end < text.size() && (text[end] == 'e' || text[end] == 'E')) exponent = scanExponent(text, end);

    prefix.found = true;
    prefix.unsignedPart = text.substr(intStart, end - intStart);
    const std::string_view intDigits = text.substr(intStart, intEnd - intStart);
    const std::string_view fracDigits = text.substr(fracStart, fracEnd - fracStart);
    // Leading zeros must not count, or "000e-400" style padding would distort the order: "007" has
    // order 1, not 3.
    if (auto lead = intDigits.find_first_not_of('0'); lead != std::string_view::npos)
        prefix.order = std::int64_t(intDigits.size() - lead) + exponent;
    else if (auto lead = fracDigits.find_first_not_of('0'); lead != std::string_view::npos)
        prefix.order = -std::int64_t(lead) + exponent;
    return prefix;
}

template <typename Real>
Real scanLenient(std::string_view text) {
    const NumberPrefix prefix = scanNumberPrefix(text);
    if (!prefix.found) return 0;
    Real value = 0;
    const char* first = prefix.unsignedPart.data();
    const auto [ptr, error] = std::from_chars(first, first + prefix.unsignedPart.size(), value);
    // from_chars leaves the value untouched when it is out of range, so the order decides: "1e39"
    // read as a float has order 40 and becomes infinity, while "1e-400" has order -399 and becomes
    // 0.
    if (error == std::errc::result_out_of_range)
        value = prefix.order > 0 ? std::numeric_limits<Real>::infinity() : Real(0);
    // Negating last keeps the sign of a zero and of an infinity.
    return prefix.negative ? -value : value;
}

}  // namespace

std::int64_t scanLeadingInteger(std::string_view text) {
    text = skipBlanks(text);
    std::size_t i = 0;
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
    // Accumulate towards the sign's side so that the minimum is reachable.
    constexpr std::int64_t kMax = std::numeric_limits<std::int64_t>::max();
    constexpr std::int64_t kMin = std::numeric_limits<std::int64_t>::min();
    std::int64_t value = 0;
    for (; i < text.size() && isDigit(text[i]); ++i) {
        const int digit = text[i] - '0';
        if (negative) {
            // Testing before multiplying avoids signed overflow. With -922337203685477580 so far,
            // a digit 8 gives exactly the minimum and a 9 saturates; further digits then leave the
            // minimum in place.
            value = value < (kMin + digit) / 10 ? kMin : value * 10 - digit;
        } else {
            value = value > (kMax - digit) / 10 ? kMax : value * 10 + digit;
        }
    }
    return value;
}

double scanLenientDouble(std::string_view text) { return scanLenient<double>(text); }

float scanLenientFloat(std::string_view text) { return scanLenient<float>(text); }

// After blanks, one sign and any zeros, a single character decides: "007", "-1" and "Yes" are
// true, while "no" and the empty text are false. "0.5" is false too, because the point is what
// follows the zero.
bool scanLenientBoolean(std::string_view text) {
    text = skipBlanks(text);
    std::size_t i = 0;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) ++i;
    while (i < text.size() && text[i] == '0') ++i;
    if (i == text.size()) return false;
    const char c = text[i];
    return (c >= '1' && c <= '9') || c == 'y' || c == 'Y' || c == 't' || c == 'T';
}

}  // namespace contract
