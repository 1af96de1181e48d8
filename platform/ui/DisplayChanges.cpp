/*
 * Keeps a change counter and the latest animation end in two globals that the functions below read
 * and raise.
 */
#include "platform/ui/DisplayChanges.h"

#include <algorithm>
#include <limits>

namespace ui {

namespace {
// Main thread only, like every view.
std::uint64_t generation = 0;
double runUntil = -std::numeric_limits<double>::infinity();
}  // namespace

std::uint64_t displayGeneration() { return generation; }
void noteDisplayChange() { ++generation; }

double animationsRunUntil() { return runUntil; }

void noteAnimationRunsUntil(double end) {
    // An animation that ends sooner leaves the later end standing.
    runUntil = std::max(runUntil, end);
    noteDisplayChange();
}

}  // namespace ui
