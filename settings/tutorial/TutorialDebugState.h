// What the tutorial shows, as a JSON text for the Settings application's
// dump, and its panels' views by name for the scenario runner's touches.
//   page (the current panel's index), pageCount and pageIndicator (the
//   indicator's pages and current dot), transitioning, panel (class), and
//   for the current panel as drawn now: title, description and exitButton
//   (text, alpha, frame in the panel; null when absent), picture (file name
//   or null) with pictureShown, carousel (null or frame in the window,
//   items: every loaded item's label by index, loaded: index and centre in
//   the window) and status (the status label's text or null).
#pragma once

#include "platform/ui/View.h"
#include "settings/tutorial/TutViewController.h"

#include <string>

namespace settings::tutorial {

std::string debugState(TutViewController& pager);

// The current panel's view of that name ("title", "description",
// "exitButton", "picture", "carousel", "status"), or null.
ui::View::Ptr namedView(TutViewController& pager, const std::string& name);

}  // namespace settings::tutorial
