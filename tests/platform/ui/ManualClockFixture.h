// Puts the main run loop on a manual clock for the length of a test.
#pragma once

#include "platform/foundation/RunLoop.h"

#include <gtest/gtest.h>

#include <memory>

class ManualClockTest : public ::testing::Test {
protected:
    void SetUp() override {
        previous_ = foundation::RunLoop::main().clock();
        foundation::RunLoop::main().setClock(clock_);
    }
    void TearDown() override { foundation::RunLoop::main().setClock(previous_); }

    double now() const { return clock_->now(); }
    void advance(double seconds) { foundation::RunLoop::main().advanceBy(seconds); }

    std::shared_ptr<foundation::ManualClock> clock_ = std::make_shared<foundation::ManualClock>(1000.0);

private:
    std::shared_ptr<foundation::Clock> previous_;
};
