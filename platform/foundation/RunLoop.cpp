/*
 * Runs callbacks on one thread from three places: a queue of posted work, polled file descriptors,
 * and timers on a replaceable clock. A turn runs posted work, waits in ppoll, runs posted work
 * again, then fires due timers. The posted queue has a mutex and an eventfd that ends the wait, so
 * other threads can hand work in; the timer and source containers have no lock and belong to the
 * loop thread. Under a manual clock, waiting does not move time: advanceTo steps it from one due
 * timer to the next.
 */
#include "platform/foundation/RunLoop.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <climits>
#include <cmath>
#include <deque>
#include <future>
#include <map>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

#include <poll.h>
#include <sys/eventfd.h>
#include <unistd.h>

namespace foundation {

namespace {

// A repeating timer needs a positive period, or moving a manual clock past
// its due time would fire it forever.
constexpr double kMinRepeatInterval = 1e-4;

class LoopTimer final : public Timer {
public:
    LoopTimer(double start, double interval, bool repeats, std::function<void()> fn, std::uint64_t order)
        : start_(start), interval_(interval), repeats_(repeats), order_(order), due_(start + interval),
          fn_(std::move(fn)) {}

    void invalidate() override { valid_ = false; }
    bool isValid() const override { return valid_; }
    double interval() const override { return interval_; }
    double fireTime() const override { return due_; }

    bool repeats() const { return repeats_; }
    std::uint64_t order() const { return order_; }
    void fire() { fn_(); }

    // Fire times stay on the grid start + k * interval; a late loop skips the
    // grid points already behind `now`.
    void rescheduleAfter(double now) {
        // With start 0, interval 0.5 and now 1.7, count_ goes from 1 to 2; 1.0 is already past, so
        // it becomes floor(3.4) + 1 = 4 and the timer is due at 2.0. The loop below corrects a
        // division that rounded down.
        ++count_;
        if (start_ + double(count_) * interval_ <= now)
            count_ = std::uint64_t(std::floor((now - start_) / interval_)) + 1;
        while (start_ + double(count_) * interval_ <= now) ++count_;
        due_ = start_ + double(count_) * interval_;
    }

private:
    // Clearing this only marks the timer; dropInvalidTimers takes it out of the list later, so a
    // callback can invalidate timers while the list is in use.
    std::atomic<bool> valid_{true};
    double start_;
    double interval_;
    bool repeats_;
    std::uint64_t order_;
    // Grid index of due_. It starts at 1 because the first firing comes one interval after start_.
    std::uint64_t count_ = 1;
    double due_;
    std::function<void()> fn_;
};

bool firesBefore(const LoopTimer& a, const LoopTimer& b) {
    if (a.fireTime() != b.fireTime()) return a.fireTime() < b.fireTime();
    return a.order() < b.order();
}

// Rounded up to the microsecond, not the millisecond: a window's frames fall
// due 16.7 ms apart and must not wait for the next whole millisecond.
// Nothing for a wait too long to matter (forever).
std::optional<timespec> pollTimeout(double seconds) {
    if (seconds <= 0) return timespec{0, 0};
    if (seconds >= double(INT_MAX) / 1000) return std::nullopt;
    // 0.0166667 s becomes 16667 µs, hence 0 s and 16667000 ns. Rounding down could end the wait
    // just before the timer is due and cost an extra turn.
    const double micros = std::ceil(seconds * 1e6);
    return timespec{time_t(micros / 1e6), long(std::fmod(micros, 1e6)) * 1000};
}

}  // namespace

struct RunLoop::Impl {
    struct FdSource {
        int fd;
        short events;
        std::shared_ptr<FdCallback> callback;
    };

    std::shared_ptr<Clock> clock;
    // Points into `clock` when that is a ManualClock, otherwise null; setClock updates both
    // together.
    ManualClock* manual = nullptr;
    std::atomic<std::thread::id> owner{std::this_thread::get_id()};
    std::atomic<bool> stopRequested{false};

    std::mutex postedMutex;
    std::deque<std::function<void()>> posted;
    int wakeFd = -1;

    std::vector<std::shared_ptr<LoopTimer>> timers;
    std::uint64_t nextTimerOrder = 0;

    std::map<SourceId, FdSource> sources;
    SourceId nextSourceId = 1;

    // Adds to the eventfd's counter, which makes it readable. Several wakes before one drain merge
    // into a single wake-up.
    void wake() {
        std::uint64_t one = 1;
        while (write(wakeFd, &one, sizeof one) < 0 && errno == EINTR) {
        }
    }

    void drainWake() {
        std::uint64_t count;
        while (read(wakeFd, &count, sizeof count) < 0 && errno == EINTR) {
        }
    }

    bool hasPosted() {
        std::lock_guard lock(postedMutex);
        return !posted.empty();
    }

    // The batch is swapped out and run without the lock, so work may itself call post; what it
    // posts lands in the next batch.
    bool runPosted() {
        std::deque<std::function<void()>> batch;
        {
            std::lock_guard lock(postedMutex);
            batch.swap(posted);
        }
        for (auto& work : batch) work();
        return !batch.empty();
    }

    // Serves the fds that poll() reports ready within `waitSeconds`. Sources
    // removed by an earlier callback of the same turn are skipped.
    bool serveFds(double waitSeconds) {
        std::vector<pollfd> fds{{wakeFd, POLLIN, 0}};
        // Slot 0 is the wake descriptor. Its id 0 keeps both vectors aligned and matches no
        // source, since ids start at 1.
        std::vector<SourceId> ids{0};
        for (const auto& [id, source] : sources) {
            fds.push_back({source.fd, source.events, 0});
            ids.push_back(id);
        }
        const auto timeout = pollTimeout(waitSeconds);
        int ready = ppoll(fds.data(), nfds_t(fds.size()), timeout ? &*timeout : nullptr, nullptr);
        if (ready <= 0) return false;
        // Drained before the caller runs posted work: a post arriving after the drain makes the
        // descriptor readable again, so its wake-up is not lost.
        if (fds[0].revents & POLLIN) drainWake();
        bool ran = false;
        for (std::size_t k = 1; k < fds.size(); ++k) {
            if (fds[k].revents == 0) continue;
            auto it = sources.find(ids[k]);
            if (it == sources.end()) continue;
            // This copy keeps the callable alive if the callback removes its own source.
            auto callback = it->second.callback;
            (*callback)(fds[k].revents);
            ran = true;
        }
        return ran;
    }

    std::shared_ptr<LoopTimer> earliestTimer() const {
        std::shared_ptr<LoopTimer> best;
        for (const auto& timer : timers)
            if (timer->isValid() && (!best || firesBefore(*timer, *best))) best = timer;
        return best;
    }

    // The callback runs first, so a repeating timer can invalidate itself, and grid points that
    // pass during a slow callback are skipped.
    void fire(const std::shared_ptr<LoopTimer>& timer) {
        timer->fire();
        if (!timer->repeats())
            timer->invalidate();
        else if (timer->isValid())
            timer->rescheduleAfter(clock->now());
    }

    void dropInvalidTimers() {
        std::erase_if(timers, [](const auto& timer) { return !timer->isValid(); });
    }

    // Fires, in order, the timers that were due when the call began; timers
    // scheduled by those callbacks wait for the next turn.
    bool fireDueTimers() {
        double now = clock->now();
        std::vector<std::shared_ptr<LoopTimer>> due;
        for (const auto& timer : timers)
            if (timer->isValid() && timer->fireTime() <= now) due.push_back(timer);
        std::sort(due.begin(), due.end(), [](const auto& a, const auto& b) { return firesBefore(*a, *b); });
        // Checked again because an earlier callback may have invalidated this timer, or run a
        // nested turn that already fired and rescheduled it.
        for (const auto& timer : due)
            if (timer->isValid() && timer->fireTime() <= now) fire(timer);
        dropInvalidTimers();
        return !due.empty();
    }

    void serveWithoutWaiting() {
        runPosted();
        serveFds(0);
        runPosted();
    }
};

RunLoop::RunLoop(std::shared_ptr<Clock> clock) : impl_(std::make_unique<Impl>()) {
    impl_->wakeFd = eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC);
    setClock(std::move(clock));
}

RunLoop::~RunLoop() {
    if (impl_->wakeFd >= 0) close(impl_->wakeFd);
}

RunLoop& RunLoop::main() {
    // Never destroyed: objects that outlive main() at exit may still post to it.
    static RunLoop* loop = new RunLoop();
    return *loop;
}

void RunLoop::bindToCurrentThread() { impl_->owner = std::this_thread::get_id(); }

bool RunLoop::isLoopThread() const { return impl_->owner.load() == std::this_thread::get_id(); }

void RunLoop::setClock(std::shared_ptr<Clock> clock) {
    if (!clock) clock = std::make_shared<RealClock>();
    // Must come before the move below, which empties `clock`.
    impl_->manual = dynamic_cast<ManualClock*>(clock.get());
    impl_->clock = std::move(clock);
}

const std::shared_ptr<Clock>& RunLoop::clock() const { return impl_->clock; }

double RunLoop::now() const { return impl_->clock->now(); }

ManualClock* RunLoop::manualClock() const { return impl_->manual; }

std::shared_ptr<Timer> RunLoop::scheduleTimer(double interval, bool repeats, std::function<void()> fn) {
    // One-shot intervals are not raised: zero or less is due at the next timer pass.
    if (repeats) interval = std::max(interval, kMinRepeatInterval);
    auto timer = std::make_shared<LoopTimer>(now(), interval, repeats, std::move(fn), impl_->nextTimerOrder++);
    impl_->timers.push_back(timer);
    return timer;
}

void RunLoop::post(std::function<void()> fn) {
    {
        std::lock_guard lock(impl_->postedMutex);
        impl_->posted.push_back(std::move(fn));
    }
    impl_->wake();
}

// On the loop thread the work runs in place, since waiting there would block the thread that has
// to run it. Elsewhere the caller blocks until a turn runs the work, so the loop must be turning.
void RunLoop::performAndWait(std::function<void()> fn) {
    if (isLoopThread()) {
        fn();
        return;
    }
    std::promise<void> done;
    post([&] {
        fn();
        done.set_value();
    });
    done.get_future().wait();
}

RunLoop::SourceId RunLoop::addFdSource(int fd, short events, FdCallback callback) {
    SourceId id = impl_->nextSourceId++;
    impl_->sources[id] = {fd, events, std::make_shared<FdCallback>(std::move(callback))};
    return id;
}

void RunLoop::setFdEvents(SourceId id, short events) {
    auto it = impl_->sources.find(id);
    if (it != impl_->sources.end()) it->second.events = events;
}

void RunLoop::removeFdSource(SourceId id) { impl_->sources.erase(id); }

bool RunLoop::runOnce(double maxWaitSeconds) {
    bool ran = impl_->runPosted();
    double wait = maxWaitSeconds;
    // Once something has run, or that work has posted more, the turn only polls and does not
    // block.
    if (ran || impl_->hasPosted()) wait = 0;
    if (auto next = impl_->earliestTimer()) {
        double untilDue = next->fireTime() - now();
        if (untilDue <= 0)
            wait = 0;
        else if (!impl_->manual)
            wait = std::min(wait, untilDue);
    }
    ran |= impl_->serveFds(wait);
    ran |= impl_->runPosted();
    ran |= impl_->fireDueTimers();
    return ran;
}

void RunLoop::run() {
    // A stop requested before run begins is discarded here.
    impl_->stopRequested = false;
    while (!impl_->stopRequested) {
        if (impl_->manual) {
            // Under a manual clock, a turn that ran nothing ends the loop, as waiting would not
            // bring a timer closer.
            if (!runOnce(0)) break;
        } else {
            runOnce(3600);
        }
    }
}

void RunLoop::stop() {
    impl_->stopRequested = true;
    impl_->wake();
}

// From 0 to 2.5 with a timer repeating every 1 s, callbacks see the clock at 1 and 2, and it ends
// at 2.5. Timers that callbacks schedule up to the target fire in the same call.
void RunLoop::advanceTo(double target) {
    for (;;) {
        // Read afresh on each pass, because a callback may replace the clock.
        ManualClock* manual = impl_->manual;
        if (!manual) return;
        impl_->serveWithoutWaiting();
        auto next = impl_->earliestTimer();
        if (!next || next->fireTime() > target) break;
        // The clock is moved only forwards; an overdue timer fires at the current time.
        if (next->fireTime() > manual->now()) manual->set(next->fireTime());
        impl_->fire(next);
        impl_->dropInvalidTimers();
    }
    if (ManualClock* manual = impl_->manual; manual && target > manual->now()) manual->set(target);
    impl_->serveWithoutWaiting();
}

void RunLoop::advanceBy(double seconds) {
    if (impl_->manual) advanceTo(impl_->manual->now() + seconds);
}

double mediaTime() { return RunLoop::main().now(); }

}  // namespace foundation
