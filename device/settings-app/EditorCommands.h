// Parsing and running the list editors' scenario commands: the top page's
// table in editing mode, driven by touches on the controls it shows.
#pragma once

#include "device/DeviceActions.h"
#include "device/settings-app/SettingsApplication.h"
#include "device/settings-app/SettingsCommand.h"

#include <type_traits>

namespace device::settingsapp {

template <class C>
concept EditorCommand = std::is_same_v<C, command::MoveRow> || std::is_same_v<C, command::DeleteRow> ||
                        std::is_same_v<C, command::InsertRow>;

// The table of command lines with the editors' lines added.
LineParsers<Command> withEditorParsers(LineParsers<Command> table);

Outcome runEditorCommand(const SettingsApplication& app, const command::MoveRow& c);
Outcome runEditorCommand(const SettingsApplication& app, const command::DeleteRow& c);
Outcome runEditorCommand(const SettingsApplication& app, const command::InsertRow& c);

}  // namespace device::settingsapp
