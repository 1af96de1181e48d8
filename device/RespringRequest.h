// The respring as one application of the device asks it of the home screen:
// a system-wide notification named after the device root, so that only the
// home screen of the same device hears it, and nothing runs on the machine.
#pragma once

#include <filesystem>
#include <string>

namespace device {

// The notification's name for the device rooted at `deviceRoot` (symbolic
// links resolved, so two spellings of one folder give one name; "%" and
// bytes that are not UTF-8 written as %XX, as a bus name must be text).
std::string respringRequestName(const std::filesystem::path& deviceRoot);

// The notification a device runner has one application post after each of
// its lines and the home screen await (counted from boot on, like the change
// notifications): one sender's posts arrive in order, so once it is heard,
// every earlier post of that application has been handled. Named after the
// device root like the respring request, in one word (it is sent in
// scenario lines).
std::string deviceSyncName(const std::filesystem::path& deviceRoot);

}  // namespace device
