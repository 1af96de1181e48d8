// Serving an sd-bus connection from a run loop.
#pragma once

#include "platform/foundation/RunLoop.h"

#include <functional>

struct sd_bus;

namespace foundation {

// Reads and dispatches what arrives on `bus` from `loop`, keeping the loop's
// poll mask and a wake-up timer in line with what the bus waits for. When the
// connection fails, the loop stops serving it and `onLost` runs once with the
// negative error. The bus must outlive this object.
class BusOnRunLoop {
public:
    using LostHandler = std::function<void(int error)>;

    BusOnRunLoop(RunLoop& loop, sd_bus* bus, LostHandler onLost);
    ~BusOnRunLoop();
    BusOnRunLoop(const BusOnRunLoop&) = delete;
    BusOnRunLoop& operator=(const BusOnRunLoop&) = delete;

    // Dispatches everything queued; nothing while already dispatching or once lost.
    void process();
    // Call after writing to the bus outside process(): what it waits for may have changed.
    void watch();
    // Stops serving the bus, without calling onLost.
    void stop();
    bool dispatching() const { return dispatching_; }

private:
    void lose(int error);

    RunLoop& loop_;
    sd_bus* bus_;
    LostHandler onLost_;
    int timerFd_ = -1;
    RunLoop::SourceId busSource_ = 0;
    RunLoop::SourceId timerSource_ = 0;
    bool dispatching_ = false;
};

}  // namespace foundation
