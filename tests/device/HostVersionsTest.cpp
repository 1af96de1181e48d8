// Which host operations exist depends on the system version the home screen
// boots with. Classes are registered once per process, so each version is
// checked in a process of its own (a death-test child that has registered nothing).
#include "device/DeviceSession.h"
#include "device/springboard/SpringBoard.h"
#include "platform/foundation/DeviceFacts.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdlib>
#include <iostream>

namespace {

// The position of a version here is its column in every row of kExpectations. When a version is
// added, each row needs a new entry as well: a row left short still compiles, and the absent
// entries count as false.
constexpr std::array<const char*, 6> kVersions = {"3.1", "5.1", "7.1", "8.4", "9.3", "10.2"};

struct Expectation {
    const char* className;
    const char* name;
    // Chooses the lookup in exists(): a method called on an object, a method called on the class,
    // or a field of the object.
    enum { Instance, ClassSide, Field } kind;
    std::array<bool, kVersions.size()> exists;  // per version above
};

// Read a row from left to right as the versions rise. smallIcon exists only in 3.1, and
// getIconImage: from 5.1 on. Names may overlap: SBApplication answers to both displayIdentifier
// and bundleIdentifier up to 7.1, and from 8.4 only to the latter.
constexpr Expectation kExpectations[] = {
    {"SBApplication", "displayIdentifier", Expectation::Instance, {1, 1, 1, 0, 0, 0}},
    {"SBApplication", "bundleIdentifier", Expectation::Instance, {1, 1, 1, 1, 1, 1}},
    {"SBApplicationController", "applicationWithDisplayIdentifier:", Expectation::Instance, {1, 1, 1, 0, 0, 0}},
    {"SBApplicationController", "applicationWithBundleIdentifier:", Expectation::Instance, {1, 1, 1, 1, 1, 1}},
    {"SBApplicationController", "sharedInstanceIfExists", Expectation::ClassSide, {1, 1, 1, 1, 1, 1}},
    {"SBApplicationIcon", "smallIcon", Expectation::Instance, {1, 0, 0, 0, 0, 0}},
    {"SBApplicationIcon", "icon", Expectation::Instance, {1, 0, 0, 0, 0, 0}},
    {"SBApplicationIcon", "getIconImage:", Expectation::Instance, {0, 1, 1, 1, 1, 1}},
    {"SBIconModel", "iconForDisplayIdentifier:", Expectation::Instance, {1, 1, 0, 0, 0, 0}},
    {"SBIconModel", "expectedIconForDisplayIdentifier:", Expectation::Instance, {0, 0, 1, 0, 0, 0}},
    {"SBIconModel", "applicationIconForDisplayIdentifier:", Expectation::Instance, {0, 0, 1, 0, 0, 0}},
    {"SBIconModel", "applicationIconForBundleIdentifier:", Expectation::Instance, {0, 0, 0, 1, 1, 1}},
    {"SBIconView", "initWithDefaultSize", Expectation::Instance, {1, 1, 1, 1, 0, 0}},
    {"SBIconView", "initWithContentType:", Expectation::Instance, {0, 0, 0, 0, 1, 1}},
    {"SBIconView", "_badgeView", Expectation::Field, {1, 1, 0, 0, 0, 0}},
    {"SBIconView", "_accessoryView", Expectation::Field, {0, 0, 1, 1, 1, 1}},
    {"SBIconView", "_labelView", Expectation::Field, {1, 1, 1, 1, 1, 1}},
    {"SBRootFolderView", "_dockView", Expectation::Field, {1, 1, 1, 1, 1, 1}},
    {"SBDockIconListView", "iconColumnsOrRows", Expectation::ClassSide, {1, 1, 1, 1, 1, 1}},
};

bool exists(const Expectation& e) {
    runtime::Class* cls = runtime::getClass(e.className);
    // An unregistered class counts as lacking the operation, so it is reported for the versions
    // that expect it.
    if (!cls) return false;
    switch (e.kind) {
        case Expectation::Instance: return bool(cls->instanceMethod(e.name));
        case Expectation::ClassSide: return bool(cls->classMethod(e.name));
        case Expectation::Field: return cls->field(e.name) != nullptr;
    }
    return false;
}

// Runs in the death-test child: registers the host classes for the version
// and exits with the number of operations that exist where they should not
// (or are missing where they should be), naming each on stderr.
[[noreturn]] void registerAndCheck(std::size_t version) {
    // The version must be set before the classes are registered, because registration happens once
    // per process and can't be repeated for another version.
    foundation::deviceFacts().systemVersion = kVersions[version];
    springboard::SpringBoard::registerHostClasses();
    int wrong = 0;
    for (const auto& e : kExpectations) {
        if (exists(e) != e.exists[version]) {
            std::cerr << e.className << " " << e.name << (e.exists[version] ? " is missing" : " should not exist") << "\n";
            ++wrong;
        }
    }
    // The exit code carries the result back to the parent, where 0 means that every row matched.
    // An exit status keeps only eight bits, so a count of 256 would look like success; the 19 rows
    // stay far below that.
    std::exit(wrong);
}

TEST(DeviceHostVersionsTest, EachVersionHasItsOwnOperations) {
    // The fast style forks and goes straight on in the child, which inherits the parent's state.
    // Host classes must therefore not be registered in the parent before this test runs.
    GTEST_FLAG_SET(death_test_style, "fast");
    for (std::size_t v = 0; v < kVersions.size(); ++v)
        EXPECT_EXIT(registerAndCheck(v), ::testing::ExitedWithCode(0), "") << "system version " << kVersions[v];
}

TEST(DeviceHostVersionsTest, AVersionBringsTheCoreFoundationNumberOfItsRelease) {
    struct Case {
        const char* version;
        double coreFoundation;
    };
    const Case cases[] = {{"3.1.3", 478.47}, {"4.3", 550.32}, {"5.0", 675.0}, {"6.1", 793.0},
                          {"7.0", 847.2},    {"8.4", 1140.1}, {"9.3", 1240.1}, {"10.3", 1348.0}};
    for (const auto& c : cases) {
        // Fresh facts for each case, so a number left over from the previous version can't make
        // the next one pass.
        foundation::DeviceFacts facts;
        ASSERT_TRUE(device::applyDeviceFact(device::command::DeviceVersion{c.version}, facts));
        EXPECT_EQ(facts.systemVersion, c.version);
        EXPECT_EQ(facts.coreFoundationVersion, c.coreFoundation) << c.version;
    }
    foundation::DeviceFacts facts;
    // The return value tells whether the command was a device fact at all. Dump isn't one, so the
    // result is false, and a caller can go on to handle the command in another way.
    EXPECT_FALSE(device::applyDeviceFact(device::command::Dump{}, facts));
    EXPECT_TRUE(device::applyDeviceFact(device::command::DeviceIdiom{true}, facts));
    EXPECT_EQ(facts.idiom, foundation::InterfaceIdiom::Pad);
}

}  // namespace
