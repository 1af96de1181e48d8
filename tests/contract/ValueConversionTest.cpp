/*
 * Pins how a stored property-list value becomes an integer, a real and a boolean. Each table row
 * holds one stored value and its three expected answers, so a change to one conversion shows up
 * beside the other two for the same input. An empty optional means that the value counts as
 * missing, which is not the same as the 0 or false that text without a number gives. Plain tests
 * after the table cover null pointers, NaN, key lookup and the scan to single precision.
 */
#include "contract/LenientScan.h"
#include "contract/ValueConversion.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <optional>

namespace {

using contract::toBoolean;
using contract::toInteger;
using contract::toReal;
using foundation::PlistArray;
using foundation::PlistDict;
using foundation::PlistValue;

struct ConversionCase {
    const char* name;
    PlistValue stored;
    // std::nullopt in these three columns expects "missing". A row for "abc" expects 0, 0.0 and
    // false instead, because text always has an answer here.
    std::optional<std::int64_t> integer;
    std::optional<double> real;
    std::optional<bool> boolean;
};

// googletest finds this by argument-dependent lookup, so it must stay in the same namespace as
// ConversionCase. Without it a failing row would be printed as raw bytes.
void PrintTo(const ConversionCase& c, std::ostream* os) { *os << c.name; }

class ContractStoredValueConversion : public testing::TestWithParam<ConversionCase> {};

TEST_P(ContractStoredValueConversion, ConvertsAsEveryReaderExpects) {
    const ConversionCase& c = GetParam();
    EXPECT_EQ(toInteger(&c.stored), c.integer);
    // Exact comparison, not a tolerance: "-1E-2x" must give the very double that the literal -0.01
    // gives. Infinity equals itself here, and zeros of either sign compare equal.
    EXPECT_EQ(toReal(&c.stored), c.real);
    EXPECT_EQ(toBoolean(&c.stored), c.boolean);
}

constexpr std::int64_t kMax = std::numeric_limits<std::int64_t>::max();
constexpr std::int64_t kMin = std::numeric_limits<std::int64_t>::min();

// Each column follows its own rule on text. For "2.5e2" the integer stops at the point and gives
// 2, while the real reads the exponent and gives 250. Text beyond the 64-bit range is clamped to
// kMax or kMin. The boolean of text isn't taken from its real value: ".5" is false although its
// real is 0.5, yet the stored real 0.25 is true. "-007" is true, "000" is false.
INSTANTIATE_TEST_SUITE_P(
    Table, ContractStoredValueConversion,
    testing::Values(
        ConversionCase{"integer", PlistValue(5), 5, 5.0, true},
        ConversionCase{"zero", PlistValue(0), 0, 0.0, false},
        ConversionCase{"negativeReal", PlistValue(-2.7), -2, -2.7, true},
        ConversionCase{"smallRealIsTrue", PlistValue(0.25), 0, 0.25, true},
        ConversionCase{"widenedReal", PlistValue(double(1.2f)), 1, double(1.2f), true},
        ConversionCase{"hugeRealSaturates", PlistValue(1e300), kMax, 1e300, true},
        ConversionCase{"booleanTrue", PlistValue(true), 1, 1.0, true},
        ConversionCase{"booleanFalse", PlistValue(false), 0, 0.0, false},
        ConversionCase{"digits", PlistValue("12"), 12, 12.0, true},
        ConversionCase{"blanksAndSign", PlistValue(" \t\n-42abc"), -42, -42.0, true},
        ConversionCase{"plusSign", PlistValue("+7"), 7, 7.0, true},
        ConversionCase{"fraction", PlistValue("  3.75 apples"), 3, 3.75, true},
        ConversionCase{"leadingPoint", PlistValue(".5"), 0, 0.5, false},
        ConversionCase{"trailingPoint", PlistValue("5."), 5, 5.0, true},
        ConversionCase{"exponent", PlistValue("2.5e2"), 2, 250.0, true},
        ConversionCase{"negativeExponent", PlistValue("-1E-2x"), -1, -0.01, true},
        ConversionCase{"dangling exponent", PlistValue("4e"), 4, 4.0, true},
        ConversionCase{"exponentWithoutDigits", PlistValue("4e+"), 4, 4.0, true},
        ConversionCase{"overflowingExponent", PlistValue("1e400"), 1, std::numeric_limits<double>::infinity(), true},
        ConversionCase{"underflowingExponent", PlistValue("-1e-400"), -1, -0.0, true},
        ConversionCase{"noDigits", PlistValue("abc"), 0, 0.0, false},
        ConversionCase{"empty", PlistValue(""), 0, 0.0, false},
        ConversionCase{"signOnly", PlistValue("-"), 0, 0.0, false},
        ConversionCase{"pointOnly", PlistValue("."), 0, 0.0, false},
        ConversionCase{"commaIsNotADecimalPoint", PlistValue("1,5"), 1, 1.0, true},
        ConversionCase{"infinityWordIsNotANumber", PlistValue("inf"), 0, 0.0, false},
        ConversionCase{"yes", PlistValue("yes"), 0, 0.0, true},
        ConversionCase{"TrueCapital", PlistValue("True"), 0, 0.0, true},
        ConversionCase{"no", PlistValue("no"), 0, 0.0, false},
        ConversionCase{"leadingZerosThenDigit", PlistValue("  -007"), -7, -7.0, true},
        ConversionCase{"zerosOnly", PlistValue("000"), 0, 0.0, false},
        ConversionCase{"hugeTextSaturates", PlistValue("99999999999999999999"), kMax, 1e20, true},
        ConversionCase{"hugeNegativeTextSaturates", PlistValue("-99999999999999999999"), kMin, -1e20, true},
        ConversionCase{"minimumExactly", PlistValue("-9223372036854775808"), kMin, -9223372036854775808.0, true},
        ConversionCase{"listIsMissing", PlistValue(PlistArray{PlistValue(1)}), std::nullopt, std::nullopt,
                       std::nullopt},
        ConversionCase{"dictionaryIsMissing", PlistValue(PlistDict{{"a", PlistValue(1)}}), std::nullopt,
                       std::nullopt, std::nullopt},
        ConversionCase{"dataIsMissing", PlistValue(foundation::PlistData{1, 2}), std::nullopt, std::nullopt,
                       std::nullopt},
        ConversionCase{"dateIsMissing", PlistValue(foundation::PlistDate{5}), std::nullopt, std::nullopt,
                       std::nullopt}),
    [](const auto& info) {
        // googletest allows only letters, digits and underscores in a parameterised test's name,
        // so "dangling exponent" becomes "danglingexponent". Names must still differ from each
        // other once the blanks are gone.
        std::string name = info.param.name;
        std::erase(name, ' ');
        return name;
    });

// Null gives the same answer as a list or a date, so the result of a key lookup can be passed on
// without a null check. These plain tests run outside the table's suite, whose full name starts
// with "Table/", so a filter has to name both.
TEST(ContractStoredValueConversion, AbsentValueIsMissing) {
    EXPECT_EQ(toInteger(nullptr), std::nullopt);
    EXPECT_EQ(toReal(nullptr), std::nullopt);
    EXPECT_EQ(toBoolean(nullptr), std::nullopt);
}

TEST(ContractStoredValueConversion, NotANumberTruncatesToZero) {
    // NaN can't be a table row, since it is unequal to itself and the real column would fail.
    // Converting NaN to an integer with a plain cast is undefined in C++, so the 0 has to come
    // from a deliberate case.
    const PlistValue nan(std::numeric_limits<double>::quiet_NaN());
    EXPECT_EQ(toInteger(&nan), 0);
}

TEST(ContractStoredValueConversion, ValueForKeyFindsOnlyPresentKeys) {
    const PlistDict settings{{"wraps", PlistValue(false)}};
    ASSERT_NE(contract::valueForKey(settings, "wraps"), nullptr);
    // A key stored as false is still found; only the lookup's null pointer tells an absent key
    // from it.
    EXPECT_EQ(toBoolean(contract::valueForKey(settings, "wraps")), false);
    EXPECT_EQ(contract::valueForKey(settings, "bouncing"), nullptr);
}

TEST(ContractLenientFloatScan, RoundsOnceToSinglePrecision) {
    EXPECT_EQ(contract::scanLenientFloat("0.85"), 0.85f);
    // Widening the float to double shows its exact value: the float nearest to 1.2 is
    // 1.2000000476837158, not the double 1.2.
    EXPECT_EQ(double(contract::scanLenientFloat("1.2")), 1.2000000476837158);
    // 1e39 lies above the largest float, about 3.4e38, and becomes infinity. 1e-50 lies below the
    // smallest subnormal, about 1.4e-45, and becomes zero.
    EXPECT_EQ(contract::scanLenientFloat("1e39"), std::numeric_limits<float>::infinity());
    EXPECT_EQ(contract::scanLenientFloat("-1e39"), -std::numeric_limits<float>::infinity());
    EXPECT_EQ(contract::scanLenientFloat("1e-50"), 0.0f);
}

}  // namespace
