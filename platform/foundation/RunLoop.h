// The main run loop of a process: timers, posted work from other threads, file
// descriptor sources, and the clock everything in the process reads
// (the media clock is this loop's clock).
#pragma once

#include "platform/foundation/Clock.h"

#include <cstdint>
#include <functional>
#include <memory>

namespace foundation {

class RunLoop;

// A scheduled timer. Holding the handle does not keep the timer alive on the
// loop; invalidate() removes it. Repeating timers fire at start + k * interval
// (no drift); a loop that is late fires a repeating timer once, then schedules
// its next fire after the current time.
class Timer {
public:
    virtual ~Timer() = default;
    virtual void invalidate() = 0;
    virtual bool isValid() const = 0;
    virtual double interval() const = 0;
    virtual double fireTime() const = 0;  // next due time on the loop's clock
};

class RunLoop {
public:
    using FdCallback = std::function<void(short revents)>;
    using SourceId = std::uint64_t;

    explicit RunLoop(std::shared_ptr<Clock> clock = std::make_shared<RealClock>());
    ~RunLoop();
    RunLoop(const RunLoop&) = delete;
    RunLoop& operator=(const RunLoop&) = delete;

    // The process's main loop, bound to the thread that first calls main()
    // (or the thread that calls bindToCurrentThread()).
    static RunLoop& main();
    void bindToCurrentThread();
    bool isLoopThread() const;

    // Replaces the clock; pending timers keep their due times.
    void setClock(std::shared_ptr<Clock> clock);
    const std::shared_ptr<Clock>& clock() const;
    double now() const;
    // The loop's clock as a manual clock, or null when it is another kind.
    ManualClock* manualClock() const;

    // Timers run on the loop's thread. Call only on the loop's thread.
    std::shared_ptr<Timer> scheduleTimer(double interval, bool repeats, std::function<void()> fn);

    // Thread-safe: queues work for the loop's thread and wakes the loop.
    void post(std::function<void()> fn);
    // Runs fn on the loop's thread and waits until it has run. Called on the
    // loop's thread it runs fn at once. The waiting thread is released only
    // when the loop turns, so the loop must be running (or being pumped).
    void performAndWait(std::function<void()> fn);

    // File-descriptor sources, served by poll() on the loop's thread.
    // `events` is a poll() mask; the callback gets the revents.
    SourceId addFdSource(int fd, short events, FdCallback callback);
    void setFdEvents(SourceId id, short events);
    void removeFdSource(SourceId id);

    // One turn: runs posted work, serves ready fds (waiting at most
    // maxWaitSeconds, and never past the next timer with a real clock), then
    // fires the timers that are due. Returns whether anything ran.
    bool runOnce(double maxWaitSeconds = 0.0);
    // Real clock: turns until stop(). Manual clock: turns until stop() while
    // anything is pending that does not need the clock to move.
    void run();
    void stop();

    // Manual clock only: moves the clock to `target`, firing every timer due on
    // the way in order of due time, with the clock set to each timer's due
    // time while it fires. Posted work and ready fds are served between timers.
    void advanceTo(double target);
    void advanceBy(double seconds);

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

// The media clock: seconds of the main loop's clock.
double mediaTime();

}  // namespace foundation
