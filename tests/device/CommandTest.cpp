/*
 * Checks how one scenario line becomes a typed command. A line ends in one of three ways: a
 * command, neither command nor error for a blank or comment line, or an error text without a
 * command. Good lines go through the parse helper, which reports a failed parse itself; bad lines
 * call parseCommandLine directly and are matched against a piece of the error. The last test
 * passes parsed commands on to needsHomeScreen, which sorts them by whether they need a booted
 * home screen.
 */
#include "device/Command.h"

#include <gtest/gtest.h>

#include <string_view>

namespace device {
namespace {

using namespace std::string_view_literals;

// Uses EXPECT because googletest's ASSERT macros return without a value and so can't be used in a
// function that returns one. After a failed parse the caller gets a Dump, and a std::get for
// another command then throws, which fails the test as well.
Command parse(std::string_view line) {
    auto parsed = parseCommandLine(line);
    EXPECT_TRUE(parsed.ok()) << line << ": " << parsed.error;
    EXPECT_TRUE(parsed.command.has_value()) << line;
    return parsed.command.value_or(command::Dump{});
}

TEST(DeviceCommandTest, BlankAndCommentLinesAreNoCommands) {
    // The lone "\r" is what remains of an empty line when a file with CRLF line ends is split at
    // "\n".
    for (std::string_view line : {"", "   ", "# a comment", "  \t# indented comment", "\r"}) {
        auto parsed = parseCommandLine(line);
        EXPECT_TRUE(parsed.ok()) << line;
        EXPECT_FALSE(parsed.command.has_value()) << line;
    }
}

TEST(DeviceCommandTest, ArgumentsAreParsedIntoTheirCommands) {
    // std::get throws when the line produced another command type, so each of these lines checks
    // the chosen type as well as the argument.
    EXPECT_EQ(std::get<command::Rotate>(parse("rotate 3")).orientation, 3);
    // Indexes count from zero, so 2 is the third item, and the trailing comment is dropped before
    // the arguments are counted. One argument makes a TapItem, two make a TapPoint.
    EXPECT_EQ(std::get<command::TapItem>(parse("tap 2  # the third item")).index, 2);
    auto point = std::get<command::TapPoint>(parse("tap 10.5 -3"));
    EXPECT_DOUBLE_EQ(point.x, 10.5);
    EXPECT_DOUBLE_EQ(point.y, -3);
    auto drag = std::get<command::Drag>(parse("drag -120 0 0.25"));
    EXPECT_DOUBLE_EQ(drag.dx, -120);
    EXPECT_DOUBLE_EQ(drag.seconds, 0.25);
    // Without an index the optional stays empty rather than turning into item 0.
    EXPECT_FALSE(std::get<command::Hold>(parse("hold")).index.has_value());
    EXPECT_EQ(std::get<command::Hold>(parse("hold 4")).index, 4);
    auto launch = std::get<command::Launch>(parse("launch com.apple.mobilemail thread"));
    EXPECT_EQ(launch.bundleIdentifier, "com.apple.mobilemail");
    EXPECT_TRUE(launch.onOtherThread);
    EXPECT_FALSE(std::get<command::Exit>(parse("exit com.apple.mobilemail")).onOtherThread);
    // The title is the rest of the line with its blanks, not just the first word; the device model
    // is read the same way.
    EXPECT_EQ(std::get<command::Alert>(parse("alert Reset to Defaults")).buttonTitle, "Reset to Defaults");
    EXPECT_EQ(std::get<command::DeviceModel>(parse("device model iPod touch")).model, "iPod touch");
    EXPECT_TRUE(std::get<command::DeviceIdiom>(parse("device idiom pad")).pad);
    EXPECT_EQ(std::get<command::DeviceVersion>(parse("device version 10.3.1")).version, "10.3.1");
    EXPECT_EQ(std::get<command::Post>(parse("post OrreryDockChangedNotification")).name, "OrreryDockChangedNotification");
}

TEST(DeviceCommandTest, BadgeTakesACountNoneOrAText) {
    using Value = decltype(command::Badge::value);
    // A number becomes a count, the word none gives the default-constructed Value, and other text
    // such as "new" is kept as a string.
    EXPECT_EQ(std::get<command::Badge>(parse("badge a.b 3")).value, Value(std::int64_t(3)));
    EXPECT_EQ(std::get<command::Badge>(parse("badge a.b none")).value, Value());
    EXPECT_EQ(std::get<command::Badge>(parse("badge a.b new")).value, Value(std::string("new")));
}

TEST(DeviceCommandTest, WriteStoresTheValueWithItsType) {
    struct Case {
        const char* line;
        foundation::PlistValue value;
    };
    // Text after -string keeps its inner blanks but loses those at the end, so "two  words "
    // stores "two  words". A missing text is an empty string and a missing list an empty array,
    // both valid, whereas -int needs exactly one value.
    const Case cases[] = {
        {"write kListValue -string 7", "7"},
        {"write GlowColor -string rgba:0:1:0:1:0", "rgba:0:1:0:1:0"},
        {"write note -string two  words ", "two  words"},
        {"write returnToIcon -string", ""},
        {"write maxVisIcons-portrait -int 12", 12},
        {"write perspective -float 0.01", 0.01},
        {"write wraps -bool NO", false},
        {"write wraps -bool yes", true},
        {"write enabledApps -array com.apple.Music com.apple.videos",
         foundation::PlistArray{"com.apple.Music", "com.apple.videos"}},
        {"write favApps -array", foundation::PlistArray{}},
        {"write enabledLongHold -int-array 0 2 1", foundation::PlistArray{0, 2, 1}},
    };
    for (const auto& c : cases) {
        auto write = std::get<command::Write>(parse(c.line));
        EXPECT_EQ(write.value, c.value) << c.line;
    }
    // Checks the stored kind apart from the number: 300 has no fraction, yet -float must store it
    // as a real.
    EXPECT_TRUE(std::get<command::Write>(parse("write maxVisIcons-portrait -int 12")).value.isInteger());
    EXPECT_TRUE(std::get<command::Write>(parse("write dockRadius-portrait -float 300")).value.isReal());
}

TEST(DeviceCommandTest, BadLinesSayWhatIsWrong) {
    struct Case {
        // A string_view because some lines contain a NUL: a const char* would end there. Those
        // rows need the sv suffix, which keeps the literal's full length.
        std::string_view line;
        const char* message;
    };
    // Messages are fragments, so the wording around them may change. Command names are
    // case-sensitive, as "Boot" shows, and "nan" is refused as a number. NUL positions count from
    // one: in "write a\0b" seven characters come first, hence byte 8. A NUL is refused even inside
    // a comment.
    const Case cases[] = {
        {"frobnicate", "unknown command \"frobnicate\""},
        {"Boot", "unknown command"},
        {"boot now", "usage: boot"},
        {"rotate", "usage: rotate"},
        {"rotate 5", "must be 0, 1, 2, 3 or 4"},
        {"rotate left", "must be an integer"},
        {"tap", "usage: tap"},
        {"tap 1.5", "INDEX must be an integer"},
        {"tap -1", "must not be negative"},
        {"tap 1 2 3", "usage: tap"},
        {"drag 10 0", "usage: drag"},
        {"drag 10 0 -1", "SECONDS must lie between"},
        {"drag 10 nan 1", "DY must be a number"},
        {"advance 1e9", "SECONDS must lie between"},
        {"launch", "usage: launch"},
        {"launch a.b later", "usage: launch"},
        {"write", "usage: write"},
        {"write key", "usage: write"},
        {"write key -date 1", "unknown value type \"-date\""},
        {"write key -int 1.5", "not an integer: \"1.5\""},
        {"write key -int", "-int takes exactly one value"},
        {"write key -bool maybe", "not a boolean"},
        {"write key -int-array 1 x", "not an integer: \"x\""},
        {"device", "usage: device"},
        {"device idiom watch", "must be phone or pad"},
        {"device version nine", "must look like 9.3"},
        {"device version 9.", "must look like 9.3"},
        {"alert", "usage: alert"},
        // A NUL would cut a key, a text or a file name short further on.
        {"write k -string a\0b"sv, "a NUL character at byte 18: a scenario line must be text"},
        {"write a\0b -int 1"sv, "a NUL character at byte 8"},
        {"snapshot /tmp/screen\0.png"sv, "a NUL character at byte 21"},
        {"dump # \0"sv, "a NUL character at byte 8"},
    };
    for (const auto& c : cases) {
        auto parsed = parseCommandLine(c.line);
        EXPECT_FALSE(parsed.command.has_value()) << c.line;
        EXPECT_NE(parsed.error.find(c.message), std::string::npos) << c.line << " gave: " << parsed.error;
    }
}

TEST(DeviceCommandTest, AHugeBadLineIsShownCutWithItsLength) {
    const std::string huge(10 * 1024 * 1024, '7');
    struct Case {
        std::string line;
        const char* start;
    };
    // Each row puts the ten million digits into a different part of the message: the command name,
    // a quoted argument, a value and a key.
    const Case cases[] = {
        {"frobnicate" + huge, "unknown command \"frobnicate777"},
        {"tap 1" + huge, "INDEX must be an integer, not \"1777"},
        {"write key -int 1x" + huge, "write key: not an integer: \"1x777"},
        {"write key" + huge + " -int 1x", "write key777"},
    };
    for (const auto& c : cases) {
        const std::string error = parseCommandLine(c.line).error;
        EXPECT_LE(error.size(), 300u) << c.start;
        // rfind with position 0 can match only at the start, which makes it a prefix test.
        EXPECT_EQ(error.rfind(c.start, 0), 0u) << error;
        const std::size_t said = error.find("... (cut; the message is ");
        // Has to stop the test: npos + 25 would wrap round to 24, and the number would be read
        // from an unrelated place.
        ASSERT_NE(said, std::string::npos) << error;
        // The marker text is 25 characters long, so the substring begins at the digits, and stoull
        // stops at the blank after them. The length reported is that of the uncut message, which
        // must exceed the 10485760 digits it contained.
        EXPECT_GT(std::stoull(error.substr(said + 25)), huge.size()) << error;
    }
    EXPECT_EQ(shortMessage("a short one"), "a short one");
    // Never inside a character: 199 ASCII bytes, then two-byte characters.
    std::string accented = std::string(199, 'a');
    // Each é takes two bytes in UTF-8, so the text has 199 + 100 * 2 = 399 bytes. Bytes 200 and
    // 201 form the first é; a cut between them would leave half a character, so the kept part ends
    // at 199.
    for (int i = 0; i < 100; ++i) accented += "\u00e9";
    EXPECT_EQ(shortMessage(accented).rfind(std::string(199, 'a') + "... (cut; the message is 399 bytes long)", 0), 0u);
}

TEST(DeviceCommandTest, OnlyDeviceEventsNeedAHomeScreen) {
    // A line here that fails to parse falls back to Dump, which needs no home screen, so it fails
    // this check too. In the second list only parse itself would report it.
    for (std::string_view line : {"layout", "rotate 1", "tap 0", "tap 1 1", "drag 1 1 1", "hold", "launch a.b",
                                  "exit a.b", "badge a.b 1", "uninstall a.b", "alert OK", "memory-warning",
                                  "snapshot screen.png"})
        EXPECT_TRUE(needsHomeScreen(parse(line))) << line;
    for (std::string_view line : {"boot", "dump", "write k -int 1", "delete k", "remove-settings", "remove-marker",
                                  "post N", "advance 1", "device idiom pad"})
        EXPECT_FALSE(needsHomeScreen(parse(line))) << line;
}

}  // namespace
}  // namespace device
