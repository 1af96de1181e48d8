// The commands that every simulator of the device takes, parsed one way: the
// settings file and the first-run marker, notifications, the clock, alerts,
// uninstalls, snapshots and the dump. Each simulator adds its own to these.
#pragma once

#include "device/Command.h"
#include "device/ScenarioLine.h"

#include <string>

namespace device {

// `own` with the shared commands added (a command `own` already has keeps its parser).
template <class Command>
LineParsers<Command> withSharedCommandParsers(LineParsers<Command> own) {
    const LineParsers<Command> shared = {
        {"remove-settings", noArguments<Command, command::RemoveSettings>("remove-settings")},
        {"remove-marker", noArguments<Command, command::RemoveMarker>("remove-marker")},
        {"dump",
         [](const Arguments& a) -> Command {
             a.expectCountBetween(0, 1, "dump [status]");
             if (a.count() == 1 && a.word(0) != "status") throw BadLine{"usage: dump [status]"};
             return command::Dump{a.count() == 1};
         }},
        {"alert",
         [](const Arguments& a) -> Command {
             if (a.count() < 1) throw BadLine{"usage: alert BUTTON"};
             return command::Alert{a.restFrom(0)};
         }},
        {"uninstall",
         [](const Arguments& a) -> Command {
             a.expectCount(1, "uninstall ID");
             return command::Uninstall{std::string(a.word(0))};
         }},
        {"write",
         [](const Arguments& a) -> Command {
             if (a.count() < 1) throw BadLine{"usage: " + writeUsage()};
             return command::Write{std::string(a.word(0)), writeValue(a)};
         }},
        {"delete",
         [](const Arguments& a) -> Command {
             a.expectCount(1, "delete KEY");
             return command::Delete{std::string(a.word(0))};
         }},
        {"post",
         [](const Arguments& a) -> Command {
             a.expectCount(1, "post NAME");
             return command::Post{std::string(a.word(0))};
         }},
        {"advance",
         [](const Arguments& a) -> Command {
             a.expectCount(1, "advance SECONDS");
             return command::Advance{a.seconds(0)};
         }},
        {"wait-for",
         [](const Arguments& a) -> Command {
             a.expectCount(2, "wait-for NAME SECONDS");
             return command::WaitFor{std::string(a.word(0)), a.seconds(1)};
         }},
        {"snapshot",
         [](const Arguments& a) -> Command {
             if (a.count() < 1) throw BadLine{"usage: snapshot FILE.png"};
             return command::Snapshot{a.restFrom(0)};
         }},
    };
    own.insert(shared.begin(), shared.end());
    return own;
}

}  // namespace device
