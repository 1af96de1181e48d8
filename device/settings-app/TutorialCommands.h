// Parsing and running the tutorial's scenario commands, and the dump's
// `tutorial` part. The tutorial is found as the controller presented over the
// top page; it names its panels' views and describes itself through the runtime.
#pragma once

#include "device/DeviceActions.h"
#include "device/settings-app/SettingsApplication.h"
#include "device/settings-app/SettingsCommand.h"

#include <string>
#include <type_traits>

namespace device::settingsapp {

template <class C>
concept TutorialCommand = std::is_same_v<C, command::Swipe> || std::is_same_v<C, command::TapView> ||
                          std::is_same_v<C, command::PanelTap> || std::is_same_v<C, command::PanelHold>;

// The table of command lines with the tutorial's lines added.
LineParsers<Command> withTutorialParsers(LineParsers<Command> table);

Outcome runTutorialCommand(const SettingsApplication& app, const command::Swipe& c);
Outcome runTutorialCommand(const SettingsApplication& app, const command::TapView& c);
Outcome runTutorialCommand(const SettingsApplication& app, const command::PanelTap& c);
Outcome runTutorialCommand(const SettingsApplication& app, const command::PanelHold& c);

// The tutorial's own description as JSON text, or "null" while none is shown.
std::string tutorialState(const SettingsApplication& app);

}  // namespace device::settingsapp
