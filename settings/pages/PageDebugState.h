// What the carousel page and the colour page show beyond their rows, for the
// Settings application's dump: the preview's carousel ("preview") and the
// colour picker ("picker"), each null while none is shown.
#pragma once

namespace settings::pages {

// Their "debugState" operations, with the runtime.
void registerPageDebugStates();

}  // namespace settings::pages
