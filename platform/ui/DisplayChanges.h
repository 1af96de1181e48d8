// What a screen shows changes only through the setters of views, layers and
// their kinds, and through animations; each change counts here, so that a
// window can tell whether a new frame would differ from the last one it drew
// and can stay still while nothing changes.
#pragma once

#include <cstdint>

namespace ui {

// Grows by one at every change of a value the compositor draws.
std::uint64_t displayGeneration();
void noteDisplayChange();

// The media time until which presentation values may keep moving: the latest
// end of the animations added so far.
double animationsRunUntil();
void noteAnimationRunsUntil(double end);

// Assigns a drawn value, counting a change only when it differs.
template <class T, class U> void setDrawn(T& field, U&& value) {
    if (field == value) return;
    field = static_cast<U&&>(value);
    noteDisplayChange();
}

}  // namespace ui
