/*
 * Two loop sources, the bus descriptor and a timerfd, lead to process(), which drains the bus and
 * then has watch() set the poll mask and timer for the next wait. A failed sd_bus_process or
 * sd_bus_get_events ends in lose(). A zero busSource_ marks the stopped state.
 */
#include "platform/foundation/BusOnRunLoop.h"

#include <algorithm>
#include <cstdint>

#include <poll.h>
#include <sys/timerfd.h>
#include <unistd.h>

#include <systemd/sd-bus.h>

namespace foundation {

BusOnRunLoop::BusOnRunLoop(RunLoop& loop, sd_bus* bus, LostHandler onLost)
    : loop_(loop), bus_(bus), onLost_(std::move(onLost)) {
    timerFd_ = timerfd_create(CLOCK_MONOTONIC, TFD_NONBLOCK | TFD_CLOEXEC);
    busSource_ = loop_.addFdSource(sd_bus_get_fd(bus_), POLLIN, [this](short) { process(); });
    if (timerFd_ >= 0) {
        timerSource_ = loop_.addFdSource(timerFd_, POLLIN, [this](short) {
            std::uint64_t expirations;
            // Clears the expiration count; otherwise the descriptor stays readable until the timer
            // is set again.
            [[maybe_unused]] auto got = read(timerFd_, &expirations, sizeof expirations);
            process();
        });
    }
}

BusOnRunLoop::~BusOnRunLoop() {
    stop();
    if (timerFd_ >= 0) close(timerFd_);
}

void BusOnRunLoop::process() {
    // A handler run by sd_bus_process may call back here, and sd-bus refuses recursion with an
    // error that would pass for a lost connection.
    if (dispatching_ || !busSource_) return;
    dispatching_ = true;
    int r;
    while ((r = sd_bus_process(bus_, nullptr)) > 0) {
    }
    dispatching_ = false;
    if (r < 0)
        lose(r);
    else
        watch();
}

void BusOnRunLoop::watch() {
    // A handler may have called stop() during the dispatch.
    if (!busSource_) return;
    int events = sd_bus_get_events(bus_);
    if (events < 0) {
        lose(events);
        return;
    }
    loop_.setFdEvents(busSource_, short(events));
    std::uint64_t usec = UINT64_MAX;
    if (timerFd_ < 0 || sd_bus_get_timeout(bus_, &usec) < 0) return;
    itimerspec when{};
    if (usec != UINT64_MAX) {
        usec = std::max<std::uint64_t>(usec, 1);  // zero would disarm the timer
        // The deadline is absolute monotonic time: 2500000 becomes 2 s and 500000000 ns.
        when.it_value.tv_sec = time_t(usec / 1000000);
        when.it_value.tv_nsec = long(usec % 1000000) * 1000;
    }
    timerfd_settime(timerFd_, TFD_TIMER_ABSTIME, &when, nullptr);
}

void BusOnRunLoop::stop() {
    if (busSource_) loop_.removeFdSource(busSource_);
    if (timerSource_) loop_.removeFdSource(timerSource_);
    // Zeroed so that the destructor can stop again after lose().
    busSource_ = timerSource_ = 0;
}

void BusOnRunLoop::lose(int error) {
    stop();
    if (onLost_) onLost_(error);
}

}  // namespace foundation
