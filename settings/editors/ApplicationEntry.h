// What the list editors show of an application: its small icon (none when
// the directory has no icon for it) and its display name (the bundle
// identifier when the directory gives none), built once per query.
#pragma once

#include "platform/ui/Image.h"

#include <map>
#include <string>

namespace settings::editors {

struct ApplicationEntry {
    ui::Image::Ptr icon;  // null: no icon
    std::string name;
};

// Bundle identifier -> entry.
using ApplicationEntries = std::map<std::string, ApplicationEntry>;

// The icon side of the rows: 29 points.
inline constexpr double kEntryIconPoints = 29;

// The entry of one application, its name as the directory gives it ("" for none).
ApplicationEntry makeApplicationEntry(const std::string& bundleIdentifier, const std::string& displayName);

}  // namespace settings::editors
