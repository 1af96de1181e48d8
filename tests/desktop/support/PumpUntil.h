// Turns the main run loop until `done` holds, for at most 15 seconds.
#pragma once

#include "platform/foundation/RunLoop.h"

#include <chrono>

namespace desktop_test {

template <typename Done>
bool pumpUntil(Done done) {
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(15);
    while (!done()) {
        if (std::chrono::steady_clock::now() > deadline) return false;
        foundation::RunLoop::main().runOnce(0.05);
    }
    return true;
}

}  // namespace desktop_test
