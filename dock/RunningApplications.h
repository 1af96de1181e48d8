// The applications that have launched and not exited, oldest first, as the
// workspace reports them. One list per process, living until it ends.
#pragma once

#include <memory>
#include <string>
#include <vector>

namespace dock {

using IdentifierList = std::vector<std::string>;

// Shared so that the dock can show this very list (later launches and exits
// then show without rebuilding it).
const std::shared_ptr<IdentifierList>& runningApplications();
// Creates the list, empty (load time).
void resetRunningApplications();

// A launch appends (also when already listed); an exit removes every occurrence.
void noteApplicationLaunched(const std::string& identifier);
void noteApplicationExited(const std::string& identifier);

}  // namespace dock
