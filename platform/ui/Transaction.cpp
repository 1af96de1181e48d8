#include "platform/ui/Transaction.h"

#include <vector>

namespace ui {

namespace {
// Main thread only, like every other part of the UI layer.
std::vector<bool>& stack() {
    static std::vector<bool> open;
    return open;
}
}  // namespace

void Transaction::begin() { stack().push_back(false); }

void Transaction::commit() {
    if (!stack().empty()) stack().pop_back();
}

void Transaction::setDisableActions(bool disable) {
    if (!stack().empty()) stack().back() = disable;
}

bool Transaction::disableActions() { return !stack().empty() && stack().back(); }

int Transaction::depth() { return static_cast<int>(stack().size()); }

}  // namespace ui
