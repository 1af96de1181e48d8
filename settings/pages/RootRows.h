// The root page's two row tables, chosen by the first-run marker.
#pragma once

#include "settings/host/RowDescription.h"

#include <functional>
#include <vector>

namespace settings::pages {

class OrrerySettingsListController;

// The rows of `page`, with the import/export and page entries only when
// the dock's first run is complete.
std::vector<host::PSSpecifier::Ptr> rootRows(OrrerySettingsListController& page, bool firstRunComplete);

}  // namespace settings::pages
