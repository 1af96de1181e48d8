// The tutorial's classes with the runtime: the pager made by name ("new"),
// the panels' actions that their interface files send, and the pager's
// "debugState" for the Settings application's dump.
#pragma once

namespace settings::tutorial {

void registerTutorialClasses();

}  // namespace settings::tutorial
