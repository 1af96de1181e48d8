/*
 * Keeps one shared list that launches append to and exits filter in place, so holders of the
 * pointer see both, until a reset swaps in a new list.
 */
#include "dock/RunningApplications.h"

#include <algorithm>

namespace dock {

namespace {
std::shared_ptr<IdentifierList>& list() {
    static std::shared_ptr<IdentifierList> running = std::make_shared<IdentifierList>();
    return running;
}
}  // namespace

const std::shared_ptr<IdentifierList>& runningApplications() { return list(); }

void resetRunningApplications() { list() = std::make_shared<IdentifierList>(); }

void noteApplicationLaunched(const std::string& identifier) { list()->push_back(identifier); }

void noteApplicationExited(const std::string& identifier) { std::erase(*list(), identifier); }

}  // namespace dock
