// Starting the dock with the user's session: the XDG autostart entry
// $XDG_CONFIG_HOME/autostart/orrery-desktop.desktop (~/.config without it).
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace desktop {

std::filesystem::path autostartEntryPath();

// An argument as a desktop entry's Exec key holds it: quoted when it must
// be, with the characters the quoting and the key's own escapes reserve escaped.
std::string execArgument(const std::string& argument);

// Writes the entry that runs `command` (the program and its arguments) at
// login, replacing one there; false with `problem` when it cannot.
bool enableAutostart(const std::vector<std::string>& command, std::string& problem);
// Removes the entry; true when none is left.
bool disableAutostart(std::string& problem);

}  // namespace desktop
