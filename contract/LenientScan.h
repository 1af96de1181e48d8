// Lenient scanning of numbers and flags from texts, shared by the settings
// value conversion and the colour text readers. Independent of the process
// locale: "." is always the decimal point.
#pragma once

#include <cstdint>
#include <string_view>

namespace contract {

// Leading white space, optional sign, decimal digits; the longest such prefix.
// No digits gives 0; values beyond the 64-bit range saturate.
std::int64_t scanLeadingInteger(std::string_view text);

// Leading white space, then the longest prefix that forms a decimal number
// (optional sign, digits, optional "." and fraction digits, optional exponent);
// the rest is ignored. No number gives 0. Overflow gives an infinity of the
// number's sign, underflow a zero.
double scanLenientDouble(std::string_view text);
// The same prefix rounded once, directly to single precision.
float scanLenientFloat(std::string_view text);

// After leading white space, an optional sign and leading zeros: true when the
// first character is a digit 1 to 9 or one of y, Y, t, T.
bool scanLenientBoolean(std::string_view text);

}  // namespace contract
