/*
 * Checks the text form of colours in both directions. One table feeds each text to three readers,
 * which agree on ordinary component text but differ on colour names, the hsba tag and the
 * byte-scale flag, so every case carries three expected colours. Separate tests cover absent or
 * mistyped input, clamping and HSB conversion, the exact text the writer produces, and the round
 * trip from writer to readers. The last one repeats both directions under a locale whose decimal
 * sign is a comma.
 */
#include "contract/ColorText.h"

#include "CommaDecimalLocale.h"

#include <gtest/gtest.h>

#include <limits>
#include <string>

namespace {

using contract::Color;
using foundation::PlistValue;

constexpr double kEpsilon = 1e-9;

// Takes plain numbers instead of a Color as the expectation, so that a clamping mistake inside
// Color cannot alter both sides of the comparison.
void expectColor(const Color& actual, double r, double g, double b, double a, double tolerance = kEpsilon) {
    EXPECT_NEAR(actual.red(), r, tolerance);
    EXPECT_NEAR(actual.green(), g, tolerance);
    EXPECT_NEAR(actual.blue(), b, tolerance);
    EXPECT_NEAR(actual.alpha(), a, tolerance);
}

struct Rgba {
    double r, g, b, a;
};

// The three expectations stand side by side because the same text may legitimately mean different
// colours to different callers.
struct ReaderCase {
    const char* name;
    std::string text;
    Rgba full;          // readColorText
    Rgba settingsSide;  // readStoredColorSettingsSide
    Rgba dockSide;      // readStoredColorDockSide
};

// GoogleTest finds this overload by its name and parameter type and then prints the case name
// instead of the raw bytes of the struct.
void PrintTo(const ReaderCase& c, std::ostream* os) { *os << c.name; }

constexpr Rgba kBlack{0, 0, 0, 1};

class ContractColorReaders : public testing::TestWithParam<ReaderCase> {};

TEST_P(ContractColorReaders, ReadLikeTheirCallersExpect) {
    const ReaderCase& c = GetParam();
    // The two stored-colour readers take a pointer to a property-list value, while the full reader
    // takes the text itself.
    const PlistValue stored(c.text);
    {
        SCOPED_TRACE("full reader");
        expectColor(contract::readColorText(c.text), c.full.r, c.full.g, c.full.b, c.full.a);
    }
    {
        SCOPED_TRACE("settings-side reader");
        const Rgba& e = c.settingsSide;
        expectColor(contract::readStoredColorSettingsSide(&stored), e.r, e.g, e.b, e.a);
    }
    {
        SCOPED_TRACE("dock-side reader");
        const Rgba& e = c.dockSide;
        expectColor(contract::readStoredColorDockSide(&stored), e.r, e.g, e.b, e.a);
    }
}

// A component is scanned in single precision before it is divided.
const double k80 = double(80.0f) / 255.0;
const double k70 = double(70.0f) / 255.0;
// With the flag set, 0.5 is read as half a step out of 255, about 0.00196, and not as half
// intensity.
const double kHalfOnByteScale = double(0.5f) / 255.0;
const double kOneOnByteScale = 1.0 / 255.0;

// Only the full reader knows names and converts hsba; the others take hsba fields as red, green
// and blue. The dock side ignores the flag, so 255, 80 and 70 all clamp to 1 there. Text must
// split into six fields, the first being skipped: untagged 0:0:1:1:0:0 yields 0, 1, 1, 0 for the
// two stored readers. An empty or wordy component counts as 0.
INSTANTIATE_TEST_SUITE_P(
    EdgeCases, ContractColorReaders,
    testing::Values(
        ReaderCase{"nameInMixedCase", "rEd", {1, 0, 0, 1}, kBlack, kBlack},
        ReaderCase{"nameWithBlankIsNoName", " red", kBlack, kBlack, kBlack},
        ReaderCase{"brownName", "BROWN", {0.6, 0.4, 0.2, 1}, kBlack, kBlack},
        ReaderCase{"accentOnByteScale", "rgba:255.f:80.f:70.f:255.f:1", {1, k80, k70, 1}, {1, k80, k70, 1},
                   {1, 1, 1, 1}},
        ReaderCase{"fiveFields", "rgba:0:0:1:1", kBlack, kBlack, kBlack},
        ReaderCase{"sevenFields", "rgba:0:0:1:1:0:0", kBlack, kBlack, kBlack},
        ReaderCase{"tagAnywhere", "xy-rgba:0:0:1:1:0", {0, 0, 1, 1}, {0, 0, 1, 1}, {0, 0, 1, 1}},
        ReaderCase{"hsbaTag", "hsba:0:1:1:1:0", {1, 0, 0, 1}, {0, 1, 1, 1}, {0, 1, 1, 1}},
        ReaderCase{"bothTagsReadAsRgb", "rgba:hsba:1:1:1:0", {0, 1, 1, 1}, {0, 1, 1, 1}, {0, 1, 1, 1}},
        ReaderCase{"wordFlagYes", "rgba:0.5:0.5:0.5:1:yes",
                   {kHalfOnByteScale, kHalfOnByteScale, kHalfOnByteScale, kOneOnByteScale},
                   {kHalfOnByteScale, kHalfOnByteScale, kHalfOnByteScale, kOneOnByteScale},
                   {0.5, 0.5, 0.5, 1}},
        ReaderCase{"flagWithLeadingZeros", "rgba:255:0:0:255: -01", {1, 0, 0, 1}, {1, 0, 0, 1}, {1, 0, 0, 1}},
        ReaderCase{"flagFalseWord", "rgba:1:0:0:1:false", {1, 0, 0, 1}, {1, 0, 0, 1}, {1, 0, 0, 1}},
        ReaderCase{"transparentBlack", "rgba:0:0:0:0:0", {0, 0, 0, 0}, {0, 0, 0, 0}, {0, 0, 0, 0}},
        ReaderCase{"lenientComponents", "RGBA: 0.25x::1e0junk:.5:0", {0.25, 0, 1, 0.5}, {0.25, 0, 1, 0.5},
                   {0.25, 0, 1, 0.5}},
        ReaderCase{"outOfRangeIsClamped", "rgba:-3:2:1e50:0.5:0", {0, 1, 1, 0.5}, {0, 1, 1, 0.5}, {0, 1, 1, 0.5}},
        ReaderCase{"noTag", "0:0:1:1:0:0", kBlack, {0, 1, 1, 0}, {0, 1, 1, 0}},
        ReaderCase{"empty", "", kBlack, kBlack, kBlack}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(ContractColorReaders, NothingOrWrongTypeGivesBlack) {
    const Color black = Color::opaqueBlack();
    const PlistValue number(1);
    EXPECT_EQ(contract::readColorText(std::nullopt), black);
    EXPECT_EQ(contract::readStoredColorSettingsSide(nullptr), black);
    EXPECT_EQ(contract::readStoredColorSettingsSide(&number), black);
    EXPECT_EQ(contract::readStoredColorDockSide(nullptr), black);
    EXPECT_EQ(contract::readStoredColorDockSide(&number), black);
}

// NaN becomes 0 instead of passing through the clamp. For hue 0.5, saturation 0.5 and brightness
// 0.8, the weakest channel is 0.8 * (1 - 0.5) = 0.4 and the other two stay at 0.8.
TEST(ContractColorType, ClampsWhenMadeAndConvertsHsb) {
    expectColor(Color::rgb(-0.5, 1.5, std::numeric_limits<double>::quiet_NaN(), 2), 0, 1, 0, 1);
    expectColor(Color::hsb(1.0, 1, 1, 1), 1, 0, 0, 1);  // a full turn is red again
    expectColor(Color::hsb(1.0 / 3, 1, 1, 0.5), 0, 1, 0, 0.5);
    expectColor(Color::hsb(0.5, 0.5, 0.8, 1), 0.4, 0.8, 0.8, 1);
    expectColor(Color::hsb(0.7, 0, 0.3, 1), 0.3, 0.3, 0.3, 1);  // no saturation: grey
}

// Digits are rounded, not cut: 0.1234567 ends in 457 and 0.9999996 becomes a full 1.000000.
TEST(ContractColorWriter, WritesSixFractionDigitsAndFlagZero) {
    EXPECT_EQ(contract::writeColorText(Color::opaqueBlack()), "rgba:0.000000:0.000000:0.000000:1.000000:0");
    EXPECT_EQ(contract::writeColorText(Color::rgb(1, 1, 1, 1)), "rgba:1.000000:1.000000:1.000000:1.000000:0");
    EXPECT_EQ(contract::writeColorText(Color::rgb(1.0 / 3, 0.0000004, 0.1234567, 0.9999996)),
              "rgba:0.333333:0.000000:0.123457:1.000000:0");
}

// Six digits lose at most half a millionth, and reading in single precision adds a little more, so
// the tolerance is 1e-6 here instead of kEpsilon.
TEST(ContractColorWriter, RoundTripsThroughEveryReader) {
    const Color samples[] = {Color::rgb(0.1, 0.2, 0.3, 0.4), Color::rgb(1, 0.5, 0, 1),
                             Color::hsb(0.61, 0.37, 0.93, 0.25), Color::rgb(0.999999, 0.000001, 0.5, 0)};
    for (const Color& color : samples) {
        const std::string text = contract::writeColorText(color);
        SCOPED_TRACE(text);
        const PlistValue stored(text);
        for (const Color& read : {contract::readColorText(text), contract::readStoredColorSettingsSide(&stored),
                                  contract::readStoredColorDockSide(&stored)})
            expectColor(read, color.red(), color.green(), color.blue(), color.alpha(), 1e-6);
    }
}

TEST(ContractColorWriter, IgnoresTheProcessLocale) {
    const CommaDecimalLocale locale;
    if (!locale.active()) GTEST_SKIP() << "no comma-decimal locale installed";
    EXPECT_EQ(contract::writeColorText(Color::rgb(0.25, 0.5, 0.75, 1)), "rgba:0.250000:0.500000:0.750000:1.000000:0");
    expectColor(contract::readColorText("rgba:0.25:0.5:0.75:1:0"), 0.25, 0.5, 0.75, 1);
}

}  // namespace
