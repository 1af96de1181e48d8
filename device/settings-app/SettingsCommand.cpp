/*
 * Turns one scenario line into a Command value; nothing is carried out here. parseCommandLine
 * hands the line to the shared scenario parser with a table that maps the first word to a
 * function, which checks its arguments and builds the matching struct. A function refuses a line
 * by throwing BadLine with a usage text or the offending word. Titles and names may hold blanks,
 * so they are taken as the rest of the line, not as one word.
 */
#include "device/settings-app/SettingsCommand.h"

#include "device/SharedCommandParsers.h"
#include "device/apps/StockApps.h"
#include "device/settings-app/CarouselPageCommands.h"
#include "device/settings-app/EditorCommands.h"
#include "device/settings-app/TutorialCommands.h"

#include <charconv>

namespace device::settingsapp {
namespace {

// "S:R" names a row by section and row; anything else is a title.
RowRef rowRef(const std::string& text) {
    // "1:2" gives section 1, row 2. Both numbers must use up their side of the colon, so "12:30
    // alarm", "1:2:3" and "1:" stay titles, as do "-1:2" and numbers too large for 64 bits. A
    // title that reads exactly like "12:30" is taken as section 12, row 30.
    auto colon = text.find(':');
    if (colon != std::string::npos && colon > 0 && colon + 1 < text.size()) {
        std::int64_t section = 0, row = 0;
        const char* end = text.data() + text.size();
        auto [afterSection, e1] = std::from_chars(text.data(), text.data() + colon, section);
        auto [afterRow, e2] = std::from_chars(text.data() + colon + 1, end, row);
        if (e1 == std::errc() && e2 == std::errc() && afterSection == text.data() + colon && afterRow == end &&
            section >= 0 && row >= 0)
            return ui::IndexPath{section, row};
    }
    return text;
}

// The rest of the line from argument `from` on, without the last word.
std::string restBeforeLastWord(const Arguments& a, std::size_t from) {
    // For "switch Show Clock on" with from 0 the rest is "Show Clock on"; cutting the 2 characters
    // of "on" and the blank before it leaves "Show Clock". The argument from must not lie past the
    // last word, or the subtraction would wrap around.
    std::string rest = a.restFrom(from);
    rest.resize(rest.size() - a.word(a.count() - 1).size());
    while (!rest.empty() && (rest.back() == ' ' || rest.back() == '\t')) rest.pop_back();
    return rest;
}

// One of two words, as a flag.
bool choice(const Arguments& a, std::size_t i, std::string_view yes, std::string_view no, const char* what) {
    // The match is exact, case included; another word throws, with a message built from what, such
    // as "the switch state must be on or off".
    if (a.word(i) == yes) return true;
    if (a.word(i) == no) return false;
    throw BadLine{std::string(what) + " must be " + std::string(yes) + " or " + std::string(no) + ", not " +
                  quoted(a.word(i))};
}

// Fixes the variant type to this application's Command, so a table entry names only the struct it
// makes.
template <class C>
auto noArguments(const char* usage) {
    return device::noArguments<Command, C>(usage);
}

Command deviceCommand(const Arguments& a) {
    constexpr const char* usage = "device mail yes|no | device twitter yes|no";
    // The count is checked before any word is read, so word(0) and word(1) exist below. "device
    // mail yes" gives DeviceMail{true}.
    a.expectCount(2, usage);
    if (a.word(0) == "mail") return command::DeviceMail{choice(a, 1, "yes", "no", "the mail fact")};
    if (a.word(0) == "twitter") return command::DeviceTwitter{choice(a, 1, "yes", "no", "the Twitter fact")};
    throw BadLine{std::string("usage: ") + usage};
}

const LineParsers<Command>& parsers() {
    // Built once, on the first call, and shared by later lines. The entries written here pass
    // through the carousel, tutorial, editor and shared functions in turn, from the innermost call
    // outwards. A new command of this application's own needs an entry here and a struct in the
    // Command variant.
    static const LineParsers<Command> table = withSharedCommandParsers(withEditorParsers(withTutorialParsers(withCarouselPageParsers({
        {"boot", noArguments<command::Boot>("boot")},
        {"open", noArguments<command::Open>("open")},
        {"back", noArguments<command::Back>("back")},
        {"create-marker", noArguments<command::CreateMarker>("create-marker")},
        {"tap",
         [](const Arguments& a) -> Command {
             if (a.count() < 1) throw BadLine{"usage: tap TITLE | tap S:R"};
             return command::Tap{rowRef(a.restFrom(0))};
         }},
        {"switch",
         [](const Arguments& a) -> Command {
             if (a.count() < 2) throw BadLine{"usage: switch TITLE|S:R on|off"};
             // The state is the last word because the title before it may be several words long.
             bool on = choice(a, a.count() - 1, "on", "off", "the switch state");
             return command::SwitchRow{rowRef(restBeforeLastWord(a, 0)), on};
         }},
        {"button",
         [](const Arguments& a) -> Command {
             if (a.count() < 1) throw BadLine{"usage: button TITLE"};
             return command::ButtonTap{a.restFrom(0)};
         }},
        {"nav",
         [](const Arguments& a) -> Command {
             a.expectCount(1, "nav right");
             if (a.word(0) != "right") throw BadLine{"usage: nav right"};
             return command::NavRight{};
         }},
        {"mail",
         [](const Arguments& a) -> Command {
             a.expectCount(1, "mail send|save|cancel|fail");
             // The keys are views of string literals, which last as long as the program, so the
             // static map may hold them.
             static const std::map<std::string_view, ui::MailComposeResult> results = {
                 {"send", ui::MailComposeResult::Sent},
                 {"save", ui::MailComposeResult::Saved},
                 {"cancel", ui::MailComposeResult::Cancelled},
                 {"fail", ui::MailComposeResult::Failed}};
             auto it = results.find(a.word(0));
             // An unknown word is refused rather than mapped to a default result, so a misspelt
             // answer cannot pass for a cancelled mail.
             if (it == results.end()) throw BadLine{"usage: mail send|save|cancel|fail"};
             return command::Mail{it->second};
         }},
        {"share",
         [](const Arguments& a) -> Command {
             a.expectCount(1, "share post|cancel");
             bool post = choice(a, 0, "post", "cancel", "the share answer");
             return command::Share{post ? ui::ComposeResult::Done : ui::ComposeResult::Cancelled};
         }},
        {"device", [](const Arguments& a) -> Command { return deviceCommand(a); }},
        {"install",
         [](const Arguments& a) -> Command {
             // Two words at least: the first is the identifier, and all that follows is the
             // display name, blanks included.
             if (a.count() < 2) throw BadLine{"usage: install ID NAME"};
             std::string identifier(a.word(0));
             if (!isValidBundleIdentifier(identifier))
                 throw BadLine{"ID must be a bundle identifier (letters, digits, \".\", \"-\", \"_\"), not " +
                               device::quoted(identifier)};
             return command::Install{identifier, a.restFrom(1)};
         }},
        {"put",
         [](const Arguments& a) -> Command {
             if (a.count() < 2) throw BadLine{"usage: put DEVICE_PATH HOST_FILE"};
             // Only the form of the device path is checked here; whether the host file exists is
             // not looked at while parsing.
             if (!a.word(0).starts_with("/")) throw BadLine{"DEVICE_PATH must be absolute, not " + device::quoted(a.word(0))};
             return command::Put{std::string(a.word(0)), a.restFrom(1)};
         }},
    }))));
    return table;
}

}  // namespace

// Written by hand and not derived from the table, so a command added or changed in any of the
// parser tables has to be changed here too.
const char* const kCommandSummary = R"(  boot | open | back | dump [status]
  tap TITLE | tap S:R | switch TITLE|S:R on|off | button TITLE | nav right
  alert BUTTON | mail send|save|cancel|fail | share post|cancel
  device mail yes|no | device twitter yes|no
  install ID NAME | uninstall ID | put DEVICE_PATH HOST_FILE
  write KEY -string TEXT|-int N|-float X|-bool B|-array TEXT...|-int-array N...
  delete KEY | remove-settings | remove-marker | create-marker
  post NAME | advance SECONDS | wait-for NAME SECONDS | snapshot FILE.png
  slide KEY VALUE [STEPS] | step KEY plus|minus [SECONDS] | segment KEY INDEX | choose TITLE
  pick X Y [X2 Y2 SECONDS] | preview tap INDEX | preview drag DX DY SECONDS | preview hold
  move-row S:R S:R | delete-row S:R | insert-row S:R
  swipe left|right [cancel] | tap-view NAME [X Y] | panel tap INDEX | panel hold)";

ParsedLine parseCommandLine(std::string_view line) { return parseScenarioLine(line, parsers()); }

}  // namespace device::settingsapp
