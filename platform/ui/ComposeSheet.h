// What the mail composer and the share sheet show while presented: a bar
// with the user's answers as buttons and the title, then the message's
// fields and its text, so that a user in the window can read and answer it,
// and snapshots show it. A whole page, or a card over the dimmed screen.
#pragma once

#include "platform/ui/View.h"

#include <functional>
#include <string>
#include <vector>

namespace ui {

struct ComposeSheetButton {
    std::string title;
    std::function<void()> action;
};

struct ComposeSheetContent {
    std::string title;
    std::vector<ComposeSheetButton> leading;  // at the bar's left, in order
    ComposeSheetButton trailing;              // at the bar's right
    std::vector<std::string> fields;          // one line each, e.g. "To: someone"
    std::string text;                         // the message, wrapped
    // A card over the dimmed screen instead of a whole page.
    bool card = false;
};

View::Ptr makeComposeSheet(const ComposeSheetContent& content);

}  // namespace ui
