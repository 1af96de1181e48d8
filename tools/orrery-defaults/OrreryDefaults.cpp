// orrery-defaults: reads and writes the dock's settings file by hand.
#include "contract/ChangeNotifications.h"
#include "contract/DockValues.h"
#include "contract/SettingsFile.h"
#include "contract/SettingsKeys.h"
#include "platform/foundation/DeviceFiles.h"
#include "platform/foundation/Notifications.h"
#include "platform/foundation/RunLoop.h"
#include "tools/orrery-defaults/TypedValue.h"
#include "tools/orrery-defaults/ValueText.h"

#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <span>
#include <string>
#include <vector>

namespace {

constexpr const char* kUsageLine = "usage: orrery-defaults [--root DIR] COMMAND\n\n";
constexpr const char* kHelp = R"(
DIR is the device root: --root, else $ORRERY_ROOT, else ./device-root.

commands:
  read             print the whole settings file as an XML property list
  read KEY         print one value: texts as they stand, integers in decimal,
                   reals with a "." or an exponent, booleans as true/false,
                   lists as an XML property list
  write KEY TYPE [--notify]
                   store one key; TYPE is one of
                     -string V      a text
                     -int V         an integer
                     -float V       a real ("." as the decimal point)
                     -bool V        true/false, yes/no or 1/0
                     -array V...    a list of texts (none for an empty list)
                     -int-array V...  a list of integers
  delete KEY [--notify]
                   remove one key
  effective        print as JSON the value the dock uses for every key, with
                   its missing-key and no-file defaults applied (null where
                   the dock does not use the key)
  --help           print this text

--notify (last on the line) posts the key's change notification on the
session bus after the write; keys without a notification post nothing.

Other keys than the dock's survive every write. Exit status: 0 on success,
1 when the settings file cannot be read or written or the notification
cannot leave this process, 2 for a command line that cannot be understood;
on failure the settings file is left as it was.
)";

// A failure that ends the tool with a message on stderr.
struct Failure {
    int exitStatus;
    std::string message;
};

constexpr int kFileFailure = 1;
constexpr int kUsageFailure = 2;

Failure usage(const std::string& message) { return {kUsageFailure, message + " (see --help)"}; }

std::string settingsHostPath() {
    const auto path = foundation::hostPath(contract::settingsFilePath());
    return path ? path->string() : contract::settingsFilePath();
}

foundation::PlistValue parseValue(const std::string& type, std::span<const std::string> words) {
    std::string problem;
    auto value = tools::parseTypedValue(type, words, problem);
    if (!value) throw usage(problem);
    return *value;
}

// The settings as they stand; a file that exists but cannot be read is an error,
// so that no write replaces what someone may still want to rescue.
std::optional<foundation::PlistDict> readExistingSettings() {
    auto settings = contract::readSettings();
    if (!settings && foundation::deviceFileExists(contract::settingsFilePath()))
        throw Failure{kFileFailure, "cannot read " + settingsHostPath() +
                                        ": not a property list with a dictionary at its root; left as it is"};
    return settings;
}

void notifyChange(const std::string& key) {
    const auto group = contract::groupOfKey(key);
    if (!group) return;
    foundation::RunLoop::main();  // the bus is served by the main loop of this thread
    contract::postChangeNotifications(std::span(&*group, 1));
    if (!foundation::systemCenterUsesBus())
        throw Failure{kFileFailure, "the settings file was written, but no session bus is reachable: " +
                                        std::string(contract::notificationName(*group)) +
                                        " reached no other process"};
    foundation::drainSystemNotifications();
}

int readCommand(std::span<const std::string> args) {
    if (args.size() > 1) throw usage("read takes at most one key");
    const auto settings = readExistingSettings();
    if (!settings) throw Failure{kFileFailure, "no settings file at " + settingsHostPath()};
    if (args.empty()) {
        std::cout << foundation::toXmlPlist(foundation::PlistValue(*settings)).value_or("");
        return 0;
    }
    const auto found = settings->find(args[0]);
    if (found == settings->end()) throw Failure{kFileFailure, "no key \"" + args[0] + "\" in " + settingsHostPath()};
    std::cout << tools::plainText(found->second) << '\n';
    return 0;
}

// Splits a trailing "--notify" off the arguments.
bool takeNotifyFlag(std::span<const std::string>& args) {
    const bool notify = !args.empty() && args.back() == "--notify";
    if (notify) args = args.first(args.size() - 1);
    return notify;
}

int writeCommand(std::span<const std::string> args) {
    const bool notify = takeNotifyFlag(args);
    if (args.size() < 2) throw usage("write needs a key and a typed value");
    const std::string& key = args[0];
    const foundation::PlistValue value = parseValue(args[1], args.subspan(2));
    readExistingSettings();
    if (!contract::updateSettings({{key, value}}))
        throw Failure{kFileFailure, "cannot write " + settingsHostPath()};
    if (notify) notifyChange(key);
    return 0;
}

int deleteCommand(std::span<const std::string> args) {
    const bool notify = takeNotifyFlag(args);
    if (args.size() != 1) throw usage("delete needs exactly one key");
    const std::string& key = args[0];
    auto settings = readExistingSettings();
    if (!settings) throw Failure{kFileFailure, "no settings file at " + settingsHostPath()};
    if (settings->erase(key) == 0) throw Failure{kFileFailure, "no key \"" + key + "\" in " + settingsHostPath()};
    if (!contract::replaceSettings(*settings)) throw Failure{kFileFailure, "cannot write " + settingsHostPath()};
    if (notify) notifyChange(key);
    return 0;
}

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

std::filesystem::path defaultRoot() {
    const char* fromEnvironment = std::getenv("ORRERY_ROOT");
    return fromEnvironment && *fromEnvironment ? fromEnvironment : "device-root";
}

int run(std::vector<std::string> args) {
    std::filesystem::path root = defaultRoot();
    std::span<const std::string> rest(args);
    if (!rest.empty() && rest[0] == "--root") {
        if (rest.size() < 2) throw usage("--root needs a directory");
        root = rest[1];
        rest = rest.subspan(2);
    }
    if (rest.empty()) throw usage("no command given");
    const std::string& command = rest[0];
    if (command == "--help" || command == "-h") {
        std::cout << kUsageLine << "Reads and writes the dock's settings file, DIR" << contract::settingsFilePath()
                  << kHelp;
        return 0;
    }
    foundation::setDeviceRoot(root);
    const auto commandArgs = rest.subspan(1);
    if (command == "read") return readCommand(commandArgs);
    if (command == "write") return writeCommand(commandArgs);
    if (command == "delete") return deleteCommand(commandArgs);
    if (command == "effective") return effectiveCommand(commandArgs);
    throw usage("unknown command \"" + command + "\"");
}

}  // namespace

int main(int argc, char** argv) {
    try {
        return run(std::vector<std::string>(argv + 1, argv + argc));
    } catch (const Failure& failure) {
        std::cerr << "orrery-defaults: " << failure.message << '\n';
        return failure.exitStatus;
    }
}
