// settings-sim's command lines: titles are the rest of the line, S:R names a
// row by position, and the shared words parse as the home screen's do.
#include "device/settings-app/SettingsCommand.h"

#include <gtest/gtest.h>

namespace device::settingsapp {
namespace {

// Unwraps a line that must hold a command. Both checks are non-fatal because the function has to
// return a value, so a bad line falls back to Dump. The caller's std::get for another type then
// throws, and the test still fails instead of reading a wrong command.
Command parse(std::string_view line) {
    auto parsed = parseCommandLine(line);
    EXPECT_TRUE(parsed.ok()) << line << ": " << parsed.error;
    EXPECT_TRUE(parsed.command.has_value()) << line;
    return parsed.command.value_or(command::Dump{});
}

TEST(SettingsCommandTest, ARowIsATitleOrASectionAndRow) {
    struct Case {
        const char* line;
        RowRef row;
    };
    // A position needs digits on both sides of the colon and nothing else, so 2:3 becomes
    // IndexPath{2, 3}, while 2:3x, :3, 2: and -1:0 stay titles as typed. Blanks around the title
    // and a trailing # comment are dropped before the comparison.
    const Case cases[] = {
        {"tap Acknowledgements & Special Thanks", std::string("Acknowledgements & Special Thanks")},
        {"tap   Reset To Defaults   # the last row", std::string("Reset To Defaults")},
        {"tap 2:3", ui::IndexPath{2, 3}},
        {"tap 2:3x", std::string("2:3x")},
        {"tap :3", std::string(":3")},
        {"tap 2:", std::string("2:")},
        {"tap -1:0", std::string("-1:0")},
    };
    for (const Case& c : cases) EXPECT_EQ(std::get<command::Tap>(parse(c.line)).row, c.row) << c.line;
}

TEST(SettingsCommandTest, ASwitchTitleIsTheTextBeforeTheFinalState) {
    auto on = std::get<command::SwitchRow>(parse("switch Remove Icon Labels on"));
    EXPECT_EQ(on.row, RowRef(std::string("Remove Icon Labels")));
    EXPECT_TRUE(on.on);
    auto off = std::get<command::SwitchRow>(parse("switch 3:2 off"));
    EXPECT_EQ(off.row, RowRef(ui::IndexPath{3, 2}));
    EXPECT_FALSE(off.on);
    // Just the last word is the state. The title here ends in "on" itself and keeps it, and the
    // final "off" is what sets the switch.
    EXPECT_EQ(std::get<command::SwitchRow>(parse("switch Turn on off")).row, RowRef(std::string("Turn on")));
}

TEST(SettingsCommandTest, FreeTextsKeepTheirInnerBlanks) {
    EXPECT_EQ(std::get<command::ButtonTap>(parse("button Import")).title, "Import");
    // The identifier ends at the first blank and the rest of the line is the name, so the two
    // blanks inside "My  Notes" survive. The put line below splits the same way, which lets a host
    // file name hold a blank.
    auto install = std::get<command::Install>(parse("install com.example.notes My  Notes"));
    EXPECT_EQ(install.bundleIdentifier, "com.example.notes");
    EXPECT_EQ(install.displayName, "My  Notes");
    auto put = std::get<command::Put>(parse("put /var/mobile/Library/OrrerySettings.ORS /tmp/an export.ORS"));
    EXPECT_EQ(put.devicePath, "/var/mobile/Library/OrrerySettings.ORS");
    EXPECT_EQ(put.hostFile, "/tmp/an export.ORS");
    EXPECT_EQ(std::get<command::Write>(parse("write note -string two  words")).value, foundation::PlistValue("two  words"));
    EXPECT_EQ(std::get<command::Mail>(parse("mail fail")).result, ui::MailComposeResult::Failed);
    EXPECT_EQ(std::get<command::Share>(parse("share cancel")).result, ui::ComposeResult::Cancelled);
    EXPECT_FALSE(std::get<command::DeviceTwitter>(parse("device twitter no")).hasAccount);
}

TEST(SettingsCommandTest, BadLinesSayWhatIsWrong) {
    struct Case {
        const char* line;
        // A part of the error text, searched for with find, so a message may carry more words
        // around it.
        const char* says;
    };
    // "switch on" fails because its one word is taken as the state and no row is left. An unknown
    // device fact gets the usage line, while a known fact with a bad value gets a message about
    // that fact. The slide counts probe the range at 1001, at -1 and at the largest signed 64-bit
    // number, and get the same range message for each.
    const Case cases[] = {
        {"tap", "usage: tap TITLE | tap S:R"},
        {"switch on", "usage: switch TITLE|S:R on|off"},
        {"switch Dock Wraps? yes", "the switch state must be on or off, not \"yes\""},
        {"nav left", "usage: nav right"},
        {"share later", "the share answer must be post or cancel"},
        {"device mail maybe", "the mail fact must be yes or no"},
        {"device model iPad", "usage: device mail yes|no | device twitter yes|no"},
        {"install com.example", "usage: install ID NAME"},
        {"install a/b Name", "ID must be a bundle identifier"},
        {"install .hidden Name", "ID must be a bundle identifier"},
        {"put OrrerySettings.ORS file", "DEVICE_PATH must be absolute"},
        {"advance -1", "SECONDS must lie between 0 and 3600"},
        // Each step moves the finger once: a huge count would run for hours or overflow.
        {"slide tilt 0.4 9223372036854775807", "STEPS must lie between 0 and 1000"},
        {"slide tilt 0.4 1001", "STEPS must lie between 0 and 1000"},
        {"slide tilt 0.4 -1", "STEPS must lie between 0 and 1000"},
        {"rotate 1", "unknown command \"rotate\""},
    };
    for (const Case& c : cases) {
        auto parsed = parseCommandLine(c.line);
        EXPECT_FALSE(parsed.ok()) << c.line;
        EXPECT_NE(parsed.error.find(c.says), std::string::npos) << c.line << ": " << parsed.error;
    }
}

}  // namespace
}  // namespace device::settingsapp
