// What an editor page shows, for the Settings application's dump: besides
// the sections and rows every page describes, "table" with the table's
// editing mode, the navigation bar's switch (null without one) and, per
// section, its header, footer and rows (text, image present, accessory,
// editing style, reorder control, tag).
#pragma once

#include "platform/runtime/Runtime.h"

namespace settings::editors {

// The "debugState" operation of the editor pages and the badge page.
runtime::Value editorDebugState(const runtime::ObjectPtr& self, const runtime::Args&);

}  // namespace settings::editors
