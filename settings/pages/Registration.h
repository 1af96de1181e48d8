// The bundle's pages and rows, registered by class name when it loads.
#pragma once

namespace settings::pages {

void registerSettingsClasses();

}  // namespace settings::pages
