// What a page shows, as a JSON text for the Settings application's dump:
// its sections, its rows with what each shows, and the frames of the named
// views of its header where it has one.
#pragma once

#include "platform/ui/ViewController.h"
#include "settings/host/ListController.h"

#include <string>

namespace settings::host {

std::string debugState(PSListController& page);
// A page without rows: empty sections and rows.
std::string debugState(ui::ViewController& page);

}  // namespace settings::host
