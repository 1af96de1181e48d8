// Parsing and running the carousel page's scenario commands. They find their
// row by its key in the page's own description, and touch the control the
// row's cell shows, as a user would.
#pragma once

#include "device/DeviceActions.h"
#include "device/settings-app/SettingsApplication.h"
#include "device/settings-app/SettingsCommand.h"

#include <type_traits>

namespace device::settingsapp {

template <class C>
concept CarouselPageCommand =
    std::is_same_v<C, command::Slide> || std::is_same_v<C, command::Step> || std::is_same_v<C, command::Segment> ||
    std::is_same_v<C, command::Choose> || std::is_same_v<C, command::Pick> ||
    std::is_same_v<C, command::PreviewTap> || std::is_same_v<C, command::PreviewDrag> ||
    std::is_same_v<C, command::PreviewHold>;

// The table of command lines with the carousel page's lines added.
LineParsers<Command> withCarouselPageParsers(LineParsers<Command> table);

Outcome runCarouselPageCommand(const SettingsApplication& app, const command::Slide& c);
Outcome runCarouselPageCommand(const SettingsApplication& app, const command::Step& c);
Outcome runCarouselPageCommand(const SettingsApplication& app, const command::Segment& c);
Outcome runCarouselPageCommand(const SettingsApplication& app, const command::Choose& c);
Outcome runCarouselPageCommand(const SettingsApplication& app, const command::Pick& c);
Outcome runCarouselPageCommand(const SettingsApplication& app, const command::PreviewTap& c);
Outcome runCarouselPageCommand(const SettingsApplication& app, const command::PreviewDrag& c);
Outcome runCarouselPageCommand(const SettingsApplication& app, const command::PreviewHold& c);

}  // namespace device::settingsapp
