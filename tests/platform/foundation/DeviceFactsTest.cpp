/*
 * Checks how version strings are ordered and that device facts set in one place are read back
 * everywhere in the process.
 */
#include "platform/foundation/DeviceFacts.h"

#include <gtest/gtest.h>

using namespace foundation;

namespace {

TEST(foundation_DeviceFacts, VersionsCompareNumericallyByComponent) {
    struct Case {
        const char* a;
        const char* b;
        int sign;
    };
    // "9.10" beats "9.9" because 10 > 9, missing components count as 0, and the 24-digit component
    // is too large for a 64-bit integer.
    const Case cases[] = {
        {"9.0", "10.1", -1}, {"9.3", "9.3", 0},      {"9", "9.0.0", 0},   {"10.0", "9.9", 1},
        {"9.10", "9.9", 1},  {"1.02", "1.2", 0},     {"", "0", 0},        {"8.4.1", "8.4", 1},
        {"7", "7.0.1", -1},  {"123456789012345678901234", "99", 1},
    };
    for (const auto& c : cases) {
        int result = compareVersions(c.a, c.b);
        // Only the sign matters, so results are reduced to -1, 0 or 1.
        EXPECT_EQ((result > 0) - (result < 0), c.sign) << c.a << " vs " << c.b;
        int reverse = compareVersions(c.b, c.a);
        EXPECT_EQ((reverse > 0) - (reverse < 0), -c.sign) << c.b << " vs " << c.a;
    }
}

TEST(foundation_DeviceFacts, HostSetsTheFactsEveryoneReads) {
    deviceFacts().model = "iPad";
    deviceFacts().idiom = InterfaceIdiom::Pad;
    EXPECT_EQ(deviceFacts().model, "iPad");
    EXPECT_EQ(deviceFacts().idiom, InterfaceIdiom::Pad);
    // The facts are shared by the process, so the defaults are restored for later tests.
    deviceFacts() = DeviceFacts{};
    EXPECT_EQ(deviceFacts().systemVersion, "9.3");
}

}  // namespace
