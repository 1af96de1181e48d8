// Clocks: the time source of a run loop. Tests and scenarios use the manual
// clock and move it exactly; interactive programs use the real clock.
#pragma once

#include <memory>

namespace foundation {

// Monotonic seconds. Only differences matter.
class Clock {
public:
    virtual ~Clock() = default;
    virtual double now() const = 0;
};

// Reads CLOCK_MONOTONIC.
class RealClock final : public Clock {
public:
    double now() const override;
};

// Stands still until told to move. Not thread-safe: only the loop's thread moves it.
class ManualClock final : public Clock {
public:
    explicit ManualClock(double start = 1000.0) : now_(start) {}
    double now() const override { return now_; }
    void set(double t) { now_ = t; }
    void advance(double seconds) { now_ += seconds; }

private:
    double now_;
};

}  // namespace foundation
