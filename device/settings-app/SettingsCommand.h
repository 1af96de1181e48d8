// The Settings application's scenario commands: one user action or device
// event per line. The commands it shares with the home screen (the settings
// file, the marker, notifications, the clock, alerts, snapshots, the dump)
// are the home screen's own.
#pragma once

#include "device/Command.h"
#include "device/settings-app/CarouselPageCommandTypes.h"
#include "device/settings-app/EditorCommandTypes.h"
#include "device/settings-app/TutorialCommandTypes.h"
#include "platform/ui/MailComposer.h"
#include "platform/ui/ShareSheet.h"
#include "platform/ui/TableView.h"

#include <string>
#include <variant>

namespace device::settingsapp {

// A row of the top page: by its title (the first row with it) or by section and row.
using RowRef = std::variant<std::string, ui::IndexPath>;

namespace command {
using device::command::Advance;
using device::command::Alert;
using device::command::Boot;
using device::command::Delete;
using device::command::Dump;
using device::command::Post;
using device::command::RemoveMarker;
using device::command::RemoveSettings;
using device::command::Snapshot;
using device::command::Uninstall;
using device::command::WaitFor;
using device::command::Write;
struct Open {};
struct Tap { RowRef row; };
struct Back {};
struct SwitchRow { RowRef row; bool on; };
struct ButtonTap { std::string title; };
struct NavRight {};
struct Mail { ui::MailComposeResult result; };
struct Share { ui::ComposeResult result; };
struct DeviceMail { bool canSend; };
struct DeviceTwitter { bool hasAccount; };
struct Install { std::string bundleIdentifier, displayName; };
struct Put { std::string devicePath, hostFile; };
struct CreateMarker {};
}  // namespace command

using Command = std::variant<command::Boot, command::Open, command::Tap, command::Back, command::SwitchRow,
                             command::ButtonTap, command::NavRight, command::Alert, command::Mail, command::Share,
                             command::DeviceMail, command::DeviceTwitter, command::Install, command::Uninstall,
                             command::Put, command::Write, command::Delete, command::RemoveSettings,
                             command::RemoveMarker, command::CreateMarker, command::Post, command::Advance,
                             command::WaitFor, command::Snapshot, command::Dump, command::Slide, command::Step,
                             command::Segment, command::Choose, command::Pick, command::PreviewTap,
                             command::PreviewDrag, command::PreviewHold, command::MoveRow, command::DeleteRow,
                             command::InsertRow, command::Swipe, command::TapView,
                             command::PanelTap, command::PanelHold>;

using ParsedLine = ScenarioLine<Command>;
ParsedLine parseCommandLine(std::string_view line);

// The command list of --help.
extern const char* const kCommandSummary;

}  // namespace device::settingsapp
