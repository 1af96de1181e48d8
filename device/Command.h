// Scenario commands: one device event per line. Parsing is shared by the
// supervisor (which checks every line and keeps boot, respring and the device
// facts to itself) and the home-screen process (which executes the rest).
#pragma once

#include "device/ScenarioLine.h"
#include "platform/foundation/PropertyList.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <variant>

namespace device {

namespace command {
struct Boot {};
struct Respring {};
struct Layout {};
struct Rotate { std::int64_t orientation; };
struct TapItem { std::int64_t index; };
struct TapPoint { double x, y; };  // dock-view coordinates
struct Drag { double dx, dy, seconds; };
struct Hold { std::optional<std::int64_t> index; };  // none: the dock's centre
struct Launch { std::string bundleIdentifier; bool onOtherThread; };
struct Exit { std::string bundleIdentifier; bool onOtherThread; };
struct Badge {
    std::string bundleIdentifier;
    std::variant<std::monostate, std::int64_t, std::string> value;  // none, a count or a text
};
struct Uninstall { std::string bundleIdentifier; };
struct Write { std::string key; foundation::PlistValue value; };
struct Delete { std::string key; };
struct RemoveSettings {};
struct RemoveMarker {};
struct Post { std::string name; };
struct Advance { double seconds; };
struct Alert { std::string buttonTitle; };
struct MemoryWarning {};
struct DeviceModel { std::string model; };
struct DeviceIdiom { bool pad; };
struct DeviceVersion { std::string version; };
// "dump status": only what a runner needs to go on, without the settings file.
struct Dump { bool statusOnly = false; };
struct Snapshot { std::string hostPath; };  // a PNG of the screen, written on the host file system
// Pumps the main loop in real time until a system-wide notification arrives.
struct WaitFor { std::string name; double seconds; };
// Serves the bus until another application of the device asks for a respring.
struct WaitForRespring { double seconds; };
}  // namespace command

using Command = std::variant<command::Boot, command::Respring, command::Layout, command::Rotate, command::TapItem,
                             command::TapPoint, command::Drag, command::Hold, command::Launch, command::Exit,
                             command::Badge, command::Uninstall, command::Write, command::Delete,
                             command::RemoveSettings, command::RemoveMarker, command::Post, command::Advance,
                             command::Alert, command::MemoryWarning, command::DeviceModel, command::DeviceIdiom,
                             command::DeviceVersion, command::Dump, command::Snapshot, command::WaitFor,
                             command::WaitForRespring>;

using ParsedLine = ScenarioLine<Command>;

// The free texts (a -string value, a device model, an alert button title) are
// the rest of the line, inner blanks kept. A line holding a NUL character is
// refused: no file name, key or text can carry one whole.
ParsedLine parseCommandLine(std::string_view line);


// The command's word as scripts spell it ("tap", "remove-marker", "device").
const char* commandName(const Command& command);
// Commands the home screen must be running for.
bool needsHomeScreen(const Command& command);

}  // namespace device
