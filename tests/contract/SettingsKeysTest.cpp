/*
 * Checks the table of settings keys and what is derived from it. The earlier tests compare the
 * first-run, reset and page columns with literal values, some of which depend on the device facts.
 * The dock-value tests then show what each key yields with no file, with a freshly seeded file and
 * with odd stored values. The final group tests the stricter check for values about to be written,
 * and applies it to the table's own columns so that the two cannot drift apart.
 */
#include "contract/DockValues.h"
#include "contract/SettingsKeys.h"

#include <gtest/gtest.h>

#include <cmath>
#include <set>

namespace {

using contract::DockValue;
using contract::Orientation;
using foundation::PlistArray;
using foundation::PlistDict;
using foundation::PlistValue;

PlistArray texts(std::initializer_list<const char*> items) {
    PlistArray list;
    for (const char* item : items) list.emplace_back(item);
    return list;
}

const PlistArray kPhoneList =
    texts({"com.apple.mobilephone", "com.apple.mobilemail", "com.apple.mobilesafari", "com.apple.Music"});

// Runs each test on a phone unless the test says otherwise.
class ContractSettingsKeys : public testing::Test {
protected:
    // The device facts are one shared object that a test may change, as the reset test does with
    // the idiom. Resetting before and after keeps such a change from reaching other tests; the
    // default facts lead to the phone list.
    void SetUp() override { foundation::deviceFacts() = foundation::DeviceFacts{}; }
    void TearDown() override { foundation::deviceFacts() = foundation::DeviceFacts{}; }
};

struct DeviceCase {
    const char* name;
    foundation::DeviceFacts facts;
    PlistArray expected;
};

// Without this overload, GoogleTest would print the raw bytes of the struct in its messages.
void PrintTo(const DeviceCase& c, std::ostream* os) { *os << c.name; }

class ContractDeviceList : public testing::TestWithParam<DeviceCase> {};

// The facts are passed in directly, so these cases do not touch the shared device facts. Each
// expected element is unwrapped from its property-list value because the function returns plain
// strings.
TEST_P(ContractDeviceList, DependsOnTheDeviceKind) {
    std::vector<std::string> expected;
    for (const auto& app : GetParam().expected) expected.push_back(*app.string());
    EXPECT_EQ(contract::defaultEnabledApps(GetParam().facts), expected);
}

foundation::DeviceFacts facts(const char* model, std::optional<foundation::InterfaceIdiom> idiom) {
    foundation::DeviceFacts f;
    f.model = model;
    f.idiom = idiom;
    return f;
}

using foundation::InterfaceIdiom;
const PlistArray kPodList =
    texts({"com.apple.MobileSMS", "com.apple.mobilemail", "com.apple.mobilesafari", "com.apple.Music"});
const PlistArray kPadList =
    texts({"com.apple.mobilesafari", "com.apple.mobilemail", "com.apple.videos", "com.apple.Music"});

// The exact model text "iPod touch" decides first, even against a Pad idiom. After that only the
// idiom counts: a model of "iPad" without an idiom still gets the phone list, and so does "iPod
// Touch" with a capital T.
INSTANTIATE_TEST_SUITE_P(
    Kinds, ContractDeviceList,
    testing::Values(DeviceCase{"phone", facts("iPhone", InterfaceIdiom::Phone), kPhoneList},
                    DeviceCase{"pad", facts("iPad", InterfaceIdiom::Pad), kPadList},
                    DeviceCase{"podTouch", facts("iPod touch", InterfaceIdiom::Phone), kPodList},
                    DeviceCase{"podModelWinsOverPadIdiom", facts("iPod touch", InterfaceIdiom::Pad), kPodList},
                    DeviceCase{"modelMustMatchExactly", facts("iPod Touch", InterfaceIdiom::Phone), kPhoneList},
                    DeviceCase{"noIdiom", facts("iPad", std::nullopt), kPhoneList}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(ContractSettingsKeys, ResetWritesTheResetColumnWithItsStoredTypes) {
    // Set to Pad so that the expected application list differs from the one the default facts
    // would give. This shows that the reset column is resolved from the current device.
    foundation::deviceFacts().idiom = InterfaceIdiom::Pad;
    // Code keys such as kListValue are stored as text, the radius as a real and the icon scale as
    // an integer. Keys that are missing here, such as wraps, bouncing and returnToIcon, are not
    // part of a reset. The long decimals are single-precision 1.2 and 0.9 widened to double.
    const PlistDict expected{
        {"kListValue", PlistValue("3")},
        {"enabledApps", PlistValue(kPadList)},
        {"favApps", PlistValue(PlistArray{})},
        {"enabledLongHold", PlistValue(PlistArray{})},
        {"badgeAllApps", PlistValue(false)},
        {"isGlowBGOn", PlistValue(false)},
        {"GlowColor", PlistValue("rgba:0.000000:0.000000:0.000000:1.000000:0")},
        {"removeLabels", PlistValue(false)},
        {"removeBadges", PlistValue(false)},
        {"removeActionLabel", PlistValue(false)},
        {"scrollAnimation", PlistValue("0")},
        {"dockRadius-portrait", PlistValue(300.0)},
        {"dockRadius-landscape", PlistValue(300.0)},
        {"iconScale-portrait", PlistValue(1)},
        {"iconScale-landscape", PlistValue(1)},
        {"iconSpacing-portrait", PlistValue(1.2000000476837158)},
        {"iconSpacing-landscape", PlistValue(double(1.4f))},
        {"tilt-portrait", PlistValue(0.8999999761581421)},
        {"tilt-landscape", PlistValue(0.8999999761581421)},
        {"maxVisIcons-portrait", PlistValue(8)},
        {"maxVisIcons-landscape", PlistValue(8)},
    };
    EXPECT_EQ(contract::resetChanges(), expected);
}

// Everything else is left out of the file on purpose of the table, so later reads of those keys
// depend on the fallbacks tested further down.
TEST_F(ContractSettingsKeys, FirstRunSeedsOnlyTheDeviceListAndTheCarouselType) {
    EXPECT_EQ(contract::firstRunSettings(),
              (PlistDict{{"enabledApps", PlistValue(kPhoneList)}, {"kListValue", PlistValue("3")}}));
}

TEST_F(ContractSettingsKeys, EveryDifferentiatedKeyExistsOncePerOrientation) {
    std::set<std::string> keys;
    // insert reports false in its second member when the key is already present, so a duplicate
    // row in the table fails here by name.
    for (const auto& entry : contract::settingsKeys()) EXPECT_TRUE(keys.insert(entry.key).second) << entry.key;
    // Joins each base name with both orientations and looks the result up again, so a missing row
    // or one filed under the wrong base or orientation is caught. The base name alone is not a
    // key, as the check on tilt shows.
    for (std::string_view base : contract::kDifferentiatedKeys) {
        for (Orientation o : {Orientation::Portrait, Orientation::Landscape}) {
            const auto* entry = contract::keyDescriptor(contract::orientedKey(base, o));
            ASSERT_NE(entry, nullptr) << base;
            EXPECT_EQ(entry->baseKey, base);
            EXPECT_EQ(entry->orientation, o);
        }
    }
    EXPECT_EQ(contract::orientedKey("tilt", Orientation::Landscape), "tilt-landscape");
    EXPECT_EQ(contract::keyDescriptor("tilt"), nullptr);
    EXPECT_EQ(contract::keyDescriptor("somethingElse"), nullptr);
}

// Only the icon spacing really differs between the two, at 1.2 for portrait and 1.4 for landscape.
// Both are single-precision values widened to double, so a plain 1.2 would not compare equal.
TEST_F(ContractSettingsKeys, PageDefaultsOfTheDifferentiatedKeysFollowTheOrientation) {
    auto page = [](const char* base, Orientation o) {
        return contract::keyDescriptor(contract::orientedKey(base, o))->page.resolve();
    };
    EXPECT_EQ(page("iconSpacing", Orientation::Portrait), PlistValue(1.2000000476837158));
    EXPECT_EQ(page("iconSpacing", Orientation::Landscape), PlistValue(double(1.4f)));
    EXPECT_EQ(page("dockRadius", Orientation::Landscape), PlistValue(300.0));
    EXPECT_EQ(page("iconScale", Orientation::Portrait), PlistValue(1));
    EXPECT_EQ(page("maxVisIcons", Orientation::Portrait), PlistValue(8));
    EXPECT_EQ(page("tilt", Orientation::Landscape), PlistValue(double(0.9f)));
}

// Any number other than 0 means landscape, which is why 2 is accepted when reading. Text is
// converted first, leading blank included. A missing file, a missing key or a value of an unusable
// type such as an array falls back to portrait.
TEST_F(ContractSettingsKeys, EditOrientationComesFromTheStoredCode) {
    const struct {
        std::optional<PlistDict> settings;
        Orientation expected;
    } cases[] = {
        {std::nullopt, Orientation::Portrait},
        {PlistDict{}, Orientation::Portrait},
        {PlistDict{{"currentEditOrientation", PlistValue(0)}}, Orientation::Portrait},
        {PlistDict{{"currentEditOrientation", PlistValue(1)}}, Orientation::Landscape},
        {PlistDict{{"currentEditOrientation", PlistValue(2)}}, Orientation::Landscape},
        {PlistDict{{"currentEditOrientation", PlistValue(" 1")}}, Orientation::Landscape},
        {PlistDict{{"currentEditOrientation", PlistValue(PlistArray{PlistValue(1)})}}, Orientation::Portrait},
    };
    for (const auto& c : cases) EXPECT_EQ(contract::editOrientation(c.settings), c.expected);
}

// What the dock uses for each key, by the state of the file.
class ContractDockValues : public ContractSettingsKeys {
protected:
    DockValue value(const char* key, const std::optional<PlistDict>& settings) {
        const auto* entry = contract::keyDescriptor(key);
        // A fatal assertion cannot be used in a function that returns a value. The failure is
        // recorded here, and the next line returns an empty result instead of following a null
        // pointer.
        EXPECT_NE(entry, nullptr) << key;
        return entry ? contract::dockValue(*entry, settings) : DockValue{};
    }
};

// The results are typed for the dock, not as stored: kListValue gives the number 3 although the
// file holds text. A monostate means that the key yields no value at all without a file. The
// radius here is 96, not the 300 a reset writes.
TEST_F(ContractDockValues, WithoutAFileTheNoFileColumnApplies) {
    const std::optional<PlistDict> noFile;
    const std::pair<const char*, DockValue> expected[] = {
        {"kListValue", std::int64_t(3)},
        {"dockRadius-portrait", 96.0},
        {"dockRadius-landscape", 96.0},
        {"iconScale-landscape", 1.0},
        {"iconSpacing-portrait", 1.2000000476837158},
        {"iconSpacing-landscape", double(1.4f)},
        {"maxVisIcons-portrait", std::int64_t(8)},
        {"wraps", true},
        {"bouncing", false},
        {"countDependant", true},
        {"decelerationRate", 0.8500000238418579},
        {"perspective", double(-0.002f)},
        {"scrollSpeed", 1.0},
        {"scrollAnimation", std::int64_t(0)},
        {"removeLabels", false},
        {"isGlowBGOn", false},
        {"enabledApps", PlistArray{}},
        {"GlowColor", std::monostate{}},
        {"returnToIcon", std::monostate{}},
        {"currentEditOrientation", std::monostate{}},
    };
    for (const auto& [key, v] : expected) EXPECT_EQ(value(key, noFile), v) << key;
}

// Three kinds of entry depart from the no-file values once a file exists. Both radius keys drop
// from 96 to 5, the application list is the seeded one, and the missing glow colour becomes opaque
// black instead of no value. kListValue takes the last branch, since the stored text "3" converts
// to the same number as the fallback.
TEST_F(ContractDockValues, AFileWithOnlyTheFirstRunKeysDiffersOnlyInTheRadius) {
    const std::optional<PlistDict> seeded = contract::firstRunSettings();
    for (const auto& entry : contract::settingsKeys()) {
        const DockValue withFile = contract::dockValue(entry, seeded);
        const DockValue withoutFile = contract::dockValue(entry, std::nullopt);
        if (entry.baseKey == "dockRadius") {
            EXPECT_EQ(withFile, DockValue(5.0)) << entry.key;
        } else if (entry.key == "enabledApps") {
            EXPECT_EQ(withFile, DockValue(kPhoneList));
        } else if (entry.key == "GlowColor") {
            EXPECT_EQ(withFile, DockValue(contract::Color::opaqueBlack()));
        } else {
            EXPECT_EQ(withFile, withoutFile) << entry.key;
        }
    }
}

// Text without a leading number converts to 0, so "wheel" gives 0 and not the fallback 3. A type
// that cannot be converted does give the fallback, as with the array for maxVisIcons-landscape,
// which yields 8. Perspective is negated and narrowed to single precision: 0.01 becomes -0.01f. A
// five-field colour reads as black.
TEST_F(ContractDockValues, StoredValuesConvertAndWrongTypesFallBack) {
    const struct {
        const char* key;
        PlistValue stored;
        DockValue expected;
    } cases[] = {
        {"kListValue", PlistValue(5), std::int64_t(5)},
        {"kListValue", PlistValue("7"), std::int64_t(7)},
        {"kListValue", PlistValue("wheel"), std::int64_t(0)},
        {"maxVisIcons-landscape", PlistValue("12"), std::int64_t(12)},
        {"maxVisIcons-landscape", PlistValue(9.0), std::int64_t(9)},
        {"maxVisIcons-landscape", PlistValue(PlistArray{PlistValue(12)}), std::int64_t(8)},
        {"perspective", PlistValue(0.01), double(-0.01f)},
        {"decelerationRate", PlistValue("0.5"), 0.5},
        {"tilt-portrait", PlistValue(0.1), double(0.1f)},
        {"wraps", PlistValue("no"), false},
        {"bouncing", PlistValue(1), true},
        {"countDependant", PlistValue(PlistDict{}), true},
        {"returnToIcon", PlistValue("com.apple.Music"), std::string("com.apple.Music")},
        {"returnToIcon", PlistValue(3), std::monostate{}},
        {"favApps", PlistValue("com.apple.Music"), PlistArray{}},
        {"enabledLongHold", PlistValue(PlistArray{PlistValue(0), PlistValue(2)}),
         PlistArray{PlistValue(0), PlistValue(2)}},
        {"GlowColor", PlistValue("rgba:0:1:0:1:0"), contract::Color::rgb(0, 1, 0, 1)},
        {"GlowColor", PlistValue("rgba:0:1:0:1"), contract::Color::opaqueBlack()},
        {"GlowColor", PlistValue(7), contract::Color::opaqueBlack()},
    };
    for (const auto& c : cases) {
        // The unrelated entry makes sure that the lookup picks its own key and is not confused by
        // others in the file.
        const PlistDict settings{{c.key, c.stored}, {"unrelated", PlistValue("x")}};
        EXPECT_EQ(value(c.key, settings), c.expected) << c.key;
    }
}

}  // namespace

namespace {

// The flag fits is the expected verdict of valueMismatch, which judges a value before it is
// written and is stricter than the conversions above.
struct FitCase {
    const char* key;
    PlistValue value;
    bool fits;
};

// Builds a list of integer values, the element type enabledLongHold requires; texts serves the
// lists of application identifiers.
PlistArray integers(std::initializer_list<int> items) {
    PlistArray list;
    for (int item : items) list.emplace_back(item);
    return list;
}

// Writing is stricter than reading. A code must be plain digits in text form, so " 3", "3x" and
// the number 3 are refused, and 11 exceeds the highest carousel code of 10. Bounds are inclusive:
// 20 visible icons fit, 21 do not. A real key also takes an integer, but never text or NaN in
// these cases. The radius 96 is refused although the dock itself uses it when there is no file.
TEST(ContractKeyValues, ValuesFitTheirKeysByTypeAndRange) {
    const FitCase cases[] = {
        {"kListValue", PlistValue("0"), true},
        {"kListValue", PlistValue("10"), true},
        {"kListValue", PlistValue("11"), false},
        {"kListValue", PlistValue("-1"), false},
        {"kListValue", PlistValue("3x"), false},
        {"kListValue", PlistValue(" 3"), false},
        {"kListValue", PlistValue(""), false},
        {"kListValue", PlistValue(3), false},
        {"scrollAnimation", PlistValue("5"), true},
        {"scrollAnimation", PlistValue("6"), false},
        {"enabledLongHold", PlistValue(integers({0, 4, 2})), true},
        {"enabledLongHold", PlistValue(integers({})), true},
        {"enabledLongHold", PlistValue(integers({0, 5})), false},
        {"enabledLongHold", PlistValue(texts({"1"})), false},
        {"enabledLongHold", PlistValue(1), false},
        {"enabledApps", PlistValue(texts({"com.apple.Music"})), true},
        {"enabledApps", PlistValue(integers({1})), false},
        {"enabledApps", PlistValue("com.apple.Music"), false},
        {"GlowColor", PlistValue("rgba:0.000000:0.000000:0.000000:1.000000:0"), true},
        {"GlowColor", PlistValue("hsba:0.5:1:1:1:1"), true},
        {"GlowColor", PlistValue("red"), false},
        {"GlowColor", PlistValue("rgba:0:0:0:0"), false},
        {"GlowColor", PlistValue("rgba:0:0:0:0:2"), false},
        {"GlowColor", PlistValue("rgba:0:0:x:0:0"), false},
        {"returnToIcon", PlistValue(""), true},
        {"returnToIcon", PlistValue(true), false},
        {"wraps", PlistValue(false), true},
        {"wraps", PlistValue(0), false},
        {"decelerationRate", PlistValue(1.0), true},
        {"decelerationRate", PlistValue(1.0000001), false},
        {"decelerationRate", PlistValue(-0.1), false},
        {"perspective", PlistValue(0.002), true},
        {"perspective", PlistValue(0.001), false},
        {"scrollSpeed", PlistValue(3), true},
        {"scrollSpeed", PlistValue(0.4), false},
        {"dockRadius-landscape", PlistValue(700.0), true},
        {"dockRadius-landscape", PlistValue(96.0), false},
        {"iconScale-portrait", PlistValue(1), true},
        {"iconScale-portrait", PlistValue(1.6), false},
        {"iconSpacing-portrait", PlistValue(0.0), true},
        {"tilt-landscape", PlistValue(std::nan("")), false},
        {"tilt-landscape", PlistValue("0.5"), false},
        {"maxVisIcons-portrait", PlistValue(9.0), true},
        {"maxVisIcons-portrait", PlistValue(20), true},
        {"maxVisIcons-portrait", PlistValue(1), false},
        {"maxVisIcons-portrait", PlistValue(21.0), false},
        {"currentEditOrientation", PlistValue(1), true},
        {"currentEditOrientation", PlistValue(1.0), false},
        {"currentEditOrientation", PlistValue(2), false},
    };
    for (const FitCase& c : cases) {
        const contract::KeyDescriptor* entry = contract::keyDescriptor(c.key);
        ASSERT_NE(entry, nullptr) << c.key;
        const auto mismatch = contract::valueMismatch(*entry, c.value);
        // An empty result means that the value fits, so the negation turns it into the same
        // verdict as the table's. On failure the message text is shown, or "fits" if there was
        // none.
        EXPECT_EQ(!mismatch, c.fits) << c.key << ": " << mismatch.value_or("fits");
        if (mismatch) {
            // Searching backwards from position 0 can only match at the very start, so this tests
            // for a prefix.
            EXPECT_EQ(mismatch->rfind(c.key, 0), 0u) << *mismatch;  // the message names the key
        }
    }
}

// The key wants text, so the message has to contain the corrected form with the caller's own
// number, here 7, and not just say that the type is wrong.
TEST(ContractKeyValues, ACodeGivenAsANumberIsToldHowToWriteIt) {
    const auto mismatch = contract::valueMismatch(*contract::keyDescriptor("kListValue"), PlistValue(7));
    ASSERT_TRUE(mismatch);
    EXPECT_NE(mismatch->find("-string 7"), std::string::npos) << *mismatch;
}

// What first run, the reset and the pages write must pass the check the tool
// applies to every write.
TEST(ContractKeyValues, EveryValueTheTableWritesFitsItsKey) {
    for (const contract::KeyDescriptor& entry : contract::settingsKeys()) {
        // The columns are visited through pointers, so one loop body serves all three. A column
        // with nothing for a key resolves to an empty result and is skipped, as the first-run
        // column does for most keys.
        for (const contract::TableValue* column : {&entry.firstRun, &entry.reset, &entry.page}) {
            if (const auto value = column->resolve()) {
                const auto mismatch = contract::valueMismatch(entry, *value);
                EXPECT_FALSE(mismatch) << *mismatch;
            }
        }
        // Every row needs a description, including rows whose three columns are all empty.
        EXPECT_FALSE(entry.meaning.empty()) << entry.key;
    }
}

// Codes start at 0, so a highest code of 10 needs 11 titles. The size check keeps range and titles
// in step, and a code is then a valid index into the titles: code 9 of kListValue is "Time
// Machine". A key that is not a code, such as wraps, has none.
TEST(ContractKeyValues, CodeKeysTakeTheirRangesAndNamesFromTheCodeTables) {
    const auto highest = [](const char* key) { return contract::keyDescriptor(key)->range->highest; };
    EXPECT_EQ(highest("kListValue"), 10);
    EXPECT_EQ(highest("scrollAnimation"), 5);
    EXPECT_EQ(highest("enabledLongHold"), 4);
    for (const char* key : {"kListValue", "scrollAnimation", "enabledLongHold"})
        EXPECT_EQ(contract::keyDescriptor(key)->codeTitles.size(), highest(key) + 1) << key;
    EXPECT_EQ(contract::keyDescriptor("kListValue")->codeTitles[9], "Time Machine");
    EXPECT_EQ(contract::keyDescriptor("scrollAnimation")->codeTitles[5], "Wiggle");
    EXPECT_TRUE(contract::keyDescriptor("wraps")->codeTitles.empty());
}

}  // namespace
