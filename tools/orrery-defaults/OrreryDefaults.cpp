// orrery-defaults: reads and writes the dock's settings file by hand.
#include "contract/ChangeNotifications.h"
#include "contract/DockValues.h"
#include "contract/SettingsFile.h"
#include "contract/SettingsKeys.h"
#include "platform/foundation/DeviceFiles.h"
#include "platform/foundation/Notifications.h"
#include "platform/foundation/RunLoop.h"
#include "tools/arguments/CommandLine.h"
#include "tools/orrery-defaults/Failure.h"
#include "tools/orrery-defaults/KeyDescription.h"
#include "tools/orrery-defaults/Monitor.h"
#include "tools/orrery-defaults/SettingsAccess.h"
#include "tools/orrery-defaults/TypedValue.h"
#include "tools/orrery-defaults/ValueText.h"

#include <cstdio>
#include <iostream>
#include <span>
#include <string>
#include <vector>

namespace {

using tools::Failure;
using tools::kFileFailure;
using tools::usage;

// The parser prints this after an error message and also ahead of the help text, so it has to list
// every command that runCommand knows.
constexpr const char* kUsageLine =
    "usage: orrery-defaults [--root DIR] read [KEY] | write KEY -TYPE VALUE... | delete KEY | keys | describe KEY |\n"
    "       effective | export [FILE] | import [FILE] | monitor | --version | --help";
// The raw string begins with a line break, which sets it off by a blank line from the sentence
// help() puts in front. The line break at its end is trimmed by the parser before printing.
constexpr const char* kHelp = R"(
DIR is the device root: --root DIR or --root=DIR, else $ORRERY_ROOT, else ./device-root.

commands:
  read             print the whole settings file as an XML property list
  read KEY         print one value: texts as they stand, integers in decimal,
                   reals with a "." or an exponent, booleans as true/false,
                   lists as an XML property list
  write KEY TYPE [--force] [--notify]
                   store one key; TYPE is one of
                     -string V              a text
                     -int V, -integer V     an integer
                     -float V, -real V      a real ("." as the decimal point)
                     -bool V, -boolean V    true/false, yes/no or 1/0
                     -array V...            a list of texts (none for an empty list)
                     -int-array V...        a list of integers
                   The value must fit the key (see describe): its type, and its
                   range where it has one; --force stores it anyway, also under
                   a key the dock does not know.
  delete KEY [--notify]
                   remove one key
  keys             list every settings key the dock and the settings pages use
  describe KEY     the key's meaning, type, range (and the names of its codes),
                   change notification and the value each side uses while it
                   is missing
  effective        print as JSON the value the dock uses for every key, with
                   its missing-key and no-file defaults applied (null where
                   the dock does not use the key)
  export [FILE]    write the whole settings dictionary to FILE as an XML
                   property list (default: the device's exchange file,
                   DIR/var/mobile/Library/OrrerySettings.ORS)
  import [FILE] [--force] [--notify]
                   replace the whole settings dictionary with FILE's, which
                   must be a property list with a dictionary at its root
                   (default: the exchange file); keys FILE lacks are gone
                   afterwards. Its values must fit their keys unless --force;
                   keys the dock does not know are taken as they are.
  monitor          print each change notification as it arrives on the session
                   bus, one line each, then, indented, each key whose value
                   changed since the file was last seen ("KEY: VALUE", or
                   "KEY removed"), until interrupted
  --version        print the version
  --help           print this text

--notify (after the command's arguments) posts the key's change notification
on the session bus after the write; keys without a notification post nothing;
import posts all six.

Other keys than the dock's survive every write but import. Exit status: 0 on
success (a notification that cannot leave this process, when no session bus
is reachable, is a warning: the file was written), 1 when a file cannot be
read or written, 2 for a command line that cannot be understood or a value
that does not fit its key; on failure the settings file is left as it was.
)";

// Turns the reported problem into a Failure that shows the usage. The words may be empty, as for
// an empty list, and parseTypedValue decides whether the type allows that.
foundation::PlistValue parseValue(const std::string& type, std::span<const std::string> words) {
    std::string problem;
    auto value = tools::parseTypedValue(type, words, problem);
    if (!value) throw usage(problem);
    return *value;
}

// The flags a command takes after its arguments, in any order.
struct TrailingFlags {
    bool notify = false;
    bool force = false;
};

// Takes flags off the end until it meets something else, and shortens the caller's span as it
// goes. From "k -string v --notify --force" it leaves "k -string v" with both flags set. A flag
// further forward stays an ordinary argument, and so does --force where it is not allowed, which
// leaves the command's own count check to refuse it.
TrailingFlags takeFlags(std::span<const std::string>& args, bool forceAllowed) {
    TrailingFlags flags;
    while (!args.empty()) {
        if (args.back() == "--notify") flags.notify = true;
        else if (args.back() == "--force" && forceAllowed) flags.force = true;
        else break;
        // Only the view shrinks; the strings stay where they are in the parser's list of words.
        args = args.first(args.size() - 1);
    }
    return flags;
}

// The write has succeeded whatever happens here: an announcement that cannot
// be made is a warning, not a failure.
void postGroups(std::span<const contract::ChangeGroup> groups) {
    // This comes before the bus is asked about, so having nothing to post causes no warning.
    if (groups.empty()) return;
    // Asked before the system-wide centre exists, which would say it too.
    if (const auto why = foundation::sessionBusUnreachable()) {
        std::cerr << "orrery-defaults: warning: the settings file was written, but no session bus is reachable ("
                  << *why << "): " << contract::notificationName(groups.front())
                  << (groups.size() > 1 ? " and the others" : "") << " reached no other process" << std::endl;
        // Returning instead of throwing keeps the exit status at 0, since the file has already
        // been written.
        return;
    }
    foundation::RunLoop::main();  // the bus is served by the main loop of this thread
    contract::postChangeNotifications(groups);
    // A bus lost since the question above: the centre has said so itself.
    if (foundation::systemCenterUsesBus()) foundation::drainSystemNotifications();
}

void notifyChange(const std::string& key) {
    // The optional's value is viewed as a span of one element, which is valid only inside this
    // statement. A key without a group posts nothing.
    if (const auto group = contract::groupOfKey(key)) postGroups(std::span(&*group, 1));
}

// A missing file and a missing key both end with status 1 and no usage text, because the command
// line itself was understood.
int readCommand(std::span<const std::string> args) {
    if (args.size() > 1) throw usage("read takes at most one key");
    const auto settings = tools::readExistingSettings();
    if (!settings) throw Failure{kFileFailure, "no settings file at " + tools::settingsHostPath()};
    // Without a key the whole dictionary is printed as XML; with one, only the plain text of its
    // value, followed by a line break.
    if (args.empty()) {
        std::cout << foundation::toXmlPlist(foundation::PlistValue(*settings)).value_or("");
        return 0;
    }
    const auto found = settings->find(args[0]);
    if (found == settings->end())
        throw Failure{kFileFailure, "no key \"" + args[0] + "\" in " + tools::settingsHostPath()};
    std::cout << tools::plainText(found->second) << '\n';
    return 0;
}

// The steps run from harmless to lasting: flags and value are parsed, the value is checked against
// its key, and only then is the file changed. An error in an earlier step thus leaves the settings
// alone, and the notification goes out only after the update has returned.
int writeCommand(std::span<const std::string> args) {
    const TrailingFlags flags = takeFlags(args, true);
    // A key and a type are enough at this point, because a list type may come without any values.
    if (args.size() < 2) throw usage("write needs a key and a typed value");
    const std::string& key = args[0];
    const foundation::PlistValue value = parseValue(args[1], args.subspan(2));
    tools::checkAgainstKeyTable(key, value, flags.force);
    // The returned settings are not used, so a missing file does not stop a write as it stops a
    // delete. A failure thrown by the read still ends the command before the update.
    tools::readExistingSettings();
    tools::updateSettingsOrFail({{key, value}});
    if (flags.notify) notifyChange(key);
    return 0;
}

// Passing false leaves --force among the arguments, so "delete k --force" counts as two and is
// refused.
int deleteCommand(std::span<const std::string> args) {
    const TrailingFlags flags = takeFlags(args, false);
    if (args.size() != 1) throw usage("delete needs exactly one key");
    const std::string& key = args[0];
    // Without a settings file there is nothing to remove, and the command fails before it attempts
    // a change.
    if (!tools::readExistingSettings()) throw Failure{kFileFailure, "no settings file at " + tools::settingsHostPath()};
    tools::removeSettingOrFail(key);
    if (flags.notify) notifyChange(key);
    return 0;
}

int keysCommand(std::span<const std::string> args) {
    if (!args.empty()) throw usage("keys takes no arguments");
    std::cout << tools::keyList();
    return 0;
}

int describeCommand(std::span<const std::string> args) {
    if (args.size() != 1) throw usage("describe needs exactly one key");
    const contract::KeyDescriptor* entry = contract::keyDescriptor(args[0]);
    // The status is that of a usage error, but showUsage stays false, so only the message about
    // the key is printed and not the usage lines.
    if (!entry) throw Failure{tools::kUsageFailure, tools::unknownKeyMessage(args[0])};
    std::cout << tools::keyDescription(*entry);
    return 0;
}

// The settings are read once and passed to dockValue for every entry, so all printed values come
// from the same state of the file. The output covers the keys of the table; other keys in the file
// do not appear.
int effectiveCommand(std::span<const std::string> args) {
    if (!args.empty()) throw usage("effective takes no arguments");
    // An unreadable file is what the dock meets too: it takes the no-file values.
    const auto settings = contract::readSettings();
    foundation::Json values = foundation::Json::object();
    for (const contract::KeyDescriptor& entry : contract::settingsKeys())
        values.set(entry.key, tools::toJson(contract::dockValue(entry, settings)));
    std::cout << values.dump() << '\n';
    return 0;
}

// Shared by export and import, which both fall back on the exchange file when no path is given.
// The command's name serves only the error message.
std::filesystem::path exchangeFile(std::span<const std::string> args, const char* command) {
    if (args.size() > 1) throw usage(std::string(command) + " takes at most one file");
    return args.empty() ? tools::exchangeHostPath() : std::filesystem::path(args[0]);
}

// No trailing flags are taken, since the settings file does not change and there is nothing to
// announce.
int exportCommand(std::span<const std::string> args) {
    const auto path = exchangeFile(args, "export");
    const auto settings = tools::readExistingSettings();
    if (!settings) throw Failure{kFileFailure, "no settings file at " + tools::settingsHostPath() + " to export"};
    tools::writeDictionaryFile(path, *settings);
    return 0;
}

// The imported dictionary replaces the old one as a whole; nothing is merged. All values are
// checked before the replacement, so a single refused value leaves the current settings complete.
int importCommand(std::span<const std::string> args) {
    const TrailingFlags flags = takeFlags(args, true);
    const auto path = exchangeFile(args, "import");
    const foundation::PlistDict imported = tools::readDictionaryFile(path);
    // Only keys found in the table are checked; the others go into the settings as they are, even
    // without --force.
    for (const auto& [key, value] : imported)
        if (contract::keyDescriptor(key)) tools::checkAgainstKeyTable(key, value, flags.force);
    tools::readExistingSettings();
    tools::replaceSettingsOrFail(imported);
    // The whole list is posted whatever really changed, because a replacement can alter or remove
    // keys of any group.
    if (flags.notify) postGroups(contract::kImportNotificationOrder);
    return 0;
}

// Handed to the parser as a function, so the text is put together only when --help is met.
std::string help() {
    return "\nReads and writes the dock's settings file, DIR" + std::string(contract::settingsFilePath()) + ".\n" + kHelp;
}

// Names must match exactly. The arguments exclude the command's own name, and each command checks
// their number itself. Errors leave as a Failure for main to report.
int runCommand(const std::string& command, std::span<const std::string> commandArgs) {
    if (command == "read") return readCommand(commandArgs);
    if (command == "write") return writeCommand(commandArgs);
    if (command == "delete") return deleteCommand(commandArgs);
    if (command == "keys") return keysCommand(commandArgs);
    if (command == "describe") return describeCommand(commandArgs);
    if (command == "effective") return effectiveCommand(commandArgs);
    if (command == "export") return exportCommand(commandArgs);
    if (command == "import") return importCommand(commandArgs);
    if (command == "monitor") {
        if (!commandArgs.empty()) throw usage("monitor takes no arguments");
        // This call does not return, so control cannot run on into the unknown-command error
        // below.
        tools::monitorChangeNotifications();
    }
    throw usage("unknown command \"" + command + "\"");
}

}  // namespace

int main(int argc, char** argv) {
    arguments::CommandLine line("orrery-defaults", kUsageLine, help);
    // Accepting words is what lets a command through at all. The parser stops at the command's
    // name, so flags such as --notify behind it reach the command unread.
    line.rootOption().acceptWords();
    // A status here means that help or the version was printed or an error reported, so the
    // program ends before a device root is set.
    if (auto status = line.parse(argc, argv)) return *status;
    const std::vector<std::string>& words = line.words();
    if (words.empty()) return line.fail("no command given");
    // This has to come before the command runs, because the settings and exchange files lie under
    // the root. A relative "device-root" stands in when neither the option nor the environment
    // names one.
    foundation::setDeviceRoot(line.deviceRoot().value_or("device-root"));
    try {
        // The list is known not to be empty, so subspan(1) is valid, and for a lone command it is
        // an empty span. The words belong to line, which outlives the call.
        return runCommand(words[0], std::span(words).subspan(1));
    } catch (const Failure& failure) {
        // On this branch the status comes from line.fail, which returns kBadArguments. That is 2,
        // the same as kUsageFailure, so both ways of refusing a command line end alike.
        if (failure.showUsage) return line.fail(failure.message);
        std::cerr << "orrery-defaults: " << failure.message << '\n';
        return failure.exitStatus;
    }
}
