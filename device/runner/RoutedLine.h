// A line of the device runner's scenario: the application its prefix names
// ("home:" or "settings:") and its command, checked by that application's
// own parser as the application would check it.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace device::runner {

enum class Role { Home, Settings };

struct RoutedLine {
    std::optional<Role> role;  // nothing: a blank or comment line, or a bad one
    std::string command;       // the line after its prefix, as the application gets it
    bool isDump = false;
    std::string error;  // why the line is bad, prefix first; empty when it is not
};

RoutedLine routeLine(std::string_view line);

}  // namespace device::runner
