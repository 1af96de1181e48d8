/*
 * Turns a monotonic timespec into seconds: 2 s and 500000000 ns give 2.5.
 */
#include "platform/foundation/Clock.h"

#include <ctime>

namespace foundation {

double RealClock::now() const {
    timespec ts{};
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return double(ts.tv_sec) + double(ts.tv_nsec) * 1e-9;
}

}  // namespace foundation
