/*
 * Drives a run loop from the test's own thread and checks what it runs, when, and on which thread.
 * Most tests use a fixture whose loop shares one hand-set clock with the test, so timers come due
 * when the test advances it and exact fire times can be compared. Tests with worker threads keep
 * pumping the loop while the workers run, because the work they hand over runs on the pumping
 * thread. The last two tests leave the fixture: one runs on real time, the other swaps the clock
 * of the shared main loop and puts it back.
 */
#include "platform/foundation/RunLoop.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include <poll.h>
#include <unistd.h>

using namespace foundation;

namespace {

class foundation_RunLoop : public ::testing::Test {
protected:
    std::shared_ptr<ManualClock> clock = std::make_shared<ManualClock>(1000.0);
    // Declared after the clock because members are built in declaration order; the other way round
    // the loop would be given a pointer that is not yet constructed.
    RunLoop loop{clock};

    // Pumps the loop until `done` holds, with a generous real-time bound.
    template <typename Done>
    bool pumpUntil(Done done) {
        // Measured in real time, because the manual clock stands still while pumping and a bound
        // taken from it would not expire.
        auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (!done()) {
            if (std::chrono::steady_clock::now() > deadline) return false;
            loop.runOnce(0.01);
        }
        return true;
    }
};

TEST_F(foundation_RunLoop, OneShotTimersFireOnceInDueOrderAtTheirDueTimes) {
    std::vector<std::pair<std::string, double>> fired;
    // The name is copied into the callback, since the parameter is gone by the time the timer
    // fires.
    auto record = [&](std::string name) { return [&, name] { fired.emplace_back(name, clock->now()); }; };
    auto late = loop.scheduleTimer(0.3, false, record("late"));
    loop.scheduleTimer(0.1, false, record("early"));
    loop.scheduleTimer(0.2, false, record("middle"));
    loop.scheduleTimer(0.2, false, record("middle-second"));  // same due time: scheduling order

    // A single one-second step must still show each callback its own due time, 1000.1 to 1000.3
    // and not 1001. The second step shows that spent one-shots do not fire again.
    loop.advanceBy(1.0);
    loop.advanceBy(1.0);

    std::vector<std::pair<std::string, double>> expected{
        {"early", 1000.1}, {"middle", 1000.2}, {"middle-second", 1000.2}, {"late", 1000.3}};
    EXPECT_EQ(fired, expected);
    EXPECT_FALSE(late->isValid());
    EXPECT_DOUBLE_EQ(clock->now(), 1002.0);
}

TEST_F(foundation_RunLoop, RepeatingTimerStaysOnItsGridWhateverTheSteps) {
    const double interval = 1.0 / 60.0;
    std::vector<double> fired;
    loop.scheduleTimer(interval, true, [&] { fired.push_back(clock->now()); });

    for (int step = 0; step < 143; ++step) loop.advanceBy(0.007);  // irregular relative to the period

    // 143 steps of 0.007 s make 1.001 s, which is 60.06 periods, so 60 firings are expected.
    ASSERT_EQ(fired.size(), std::size_t(143 * 0.007 / interval));
    // The comparison is exact, against the start plus a multiple of the interval. Adding the
    // interval to the previous due time again and again would gather rounding error and could fail
    // here.
    for (std::size_t k = 0; k < fired.size(); ++k) EXPECT_EQ(fired[k], 1000.0 + double(k + 1) * interval) << k;
}

TEST_F(foundation_RunLoop, LateLoopFiresRepeatingTimerOnceThenResumesAfterNow) {
    int fires = 0;
    auto timer = loop.scheduleTimer(1.0, true, [&] { ++fires; });
    clock->advance(3.5);  // the loop missed three due times

    EXPECT_TRUE(loop.runOnce());
    EXPECT_EQ(fires, 1);
    // The due times 1001, 1002 and 1003 collapse into one firing, and the next stays on the
    // original grid: 1004, not 1003.5 + 1 = 1004.5.
    EXPECT_EQ(timer->fireTime(), 1004.0);
    EXPECT_FALSE(loop.runOnce());
}

TEST_F(foundation_RunLoop, InvalidationFromInsideCallbacks) {
    int selfFires = 0, otherFires = 0;
    // Declared ahead of its callback, which captures it by reference and so sees the timer
    // assigned afterwards.
    std::shared_ptr<Timer> self;
    std::shared_ptr<Timer> other = loop.scheduleTimer(0.5, false, [&] { ++otherFires; });
    self = loop.scheduleTimer(0.1, true, [&] {
        if (++selfFires == 3) self->invalidate();
    });
    auto canceller = loop.scheduleTimer(0.4, false, [&] { other->invalidate(); });

    loop.advanceBy(2.0);

    EXPECT_EQ(selfFires, 3);
    EXPECT_FALSE(self->isValid());
    EXPECT_EQ(otherFires, 0);
    EXPECT_FALSE(canceller->isValid());
}

TEST_F(foundation_RunLoop, TimerScheduledByATimerWaitsForItsOwnDueTime) {
    std::vector<double> fired;
    loop.scheduleTimer(0.1, false, [&] {
        fired.push_back(clock->now());
        // The delay counts from the first firing at 1000.1, giving 1000.35: beyond the first
        // advance (to 1000.3), within the second (to 1000.4). Counted from 1000.0 it would be due
        // at 1000.25 and fire too early.
        loop.scheduleTimer(0.25, false, [&] { fired.push_back(clock->now()); });
    });
    loop.advanceBy(0.3);
    EXPECT_EQ(fired, std::vector<double>{1000.1});
    loop.advanceBy(0.1);
    ASSERT_EQ(fired.size(), 2u);
    EXPECT_DOUBLE_EQ(fired[1], 1000.35);
}

TEST_F(foundation_RunLoop, PostedWorkFromThreadsRunsOnTheLoopInPostingOrder) {
    constexpr int kThreads = 4, kEach = 500;
    // Needs no lock: the posted callbacks fill it and the check reads it on the same pumping
    // thread.
    std::vector<std::vector<int>> seen(kThreads);
    std::atomic<int> offLoop{0};
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t)
        threads.emplace_back([&, t] {
            for (int k = 0; k < kEach; ++k)
                loop.post([&, t, k] {
                    if (!loop.isLoopThread()) ++offLoop;
                    seen[t].push_back(k);
                });
        });
    auto all = [&] {
        for (auto& s : seen)
            if (s.size() != std::size_t(kEach)) return false;
        return true;
    };
    // A failed EXPECT lets the test go on to the joins; returning early would destroy joinable
    // threads, which ends the process.
    EXPECT_TRUE(pumpUntil(all));
    for (auto& thread : threads) thread.join();
    EXPECT_EQ(offLoop, 0);
    // Order is checked per posting thread; how the four threads interleave is left open.
    for (auto& s : seen)
        for (int k = 0; k < kEach; ++k) ASSERT_EQ(s[std::size_t(k)], k);
}

TEST_F(foundation_RunLoop, PerformAndWaitRunsOnTheLoopAndReleasesTheCaller) {
    std::atomic<bool> ranOnLoop{false}, callerReleased{false};
    int value = 0;
    std::thread caller([&] {
        loop.performAndWait([&] {
            ranOnLoop = loop.isLoopThread();
            value = 42;
        });
        callerReleased = true;
    });
    // The loop must be pumped before the join. Joining first would hang, as the caller is blocked
    // until this thread runs its work.
    EXPECT_TRUE(pumpUntil([&] { return callerReleased.load(); }));
    caller.join();
    EXPECT_TRUE(ranOnLoop);
    EXPECT_EQ(value, 42);

    bool inline_ = false;
    // Queueing the work here would deadlock, because the waiting thread is the one that would have
    // to run it.
    loop.performAndWait([&] { inline_ = true; });  // on the loop thread: at once
    EXPECT_TRUE(inline_);
}

TEST_F(foundation_RunLoop, FdSourcesAreServedAndCanBeSilencedOrRemoved) {
    int fds[2];
    ASSERT_EQ(pipe(fds), 0);
    std::vector<short> events;
    auto id = loop.addFdSource(fds[0], POLLIN, [&](short revents) {
        events.push_back(revents);
        char byte;
        // Takes the byte out of the pipe; left there, the descriptor would stay readable and the
        // source would be served again on the next turn.
        [[maybe_unused]] auto got = read(fds[0], &byte, 1);
    });
    EXPECT_FALSE(loop.runOnce(0));

    std::thread writer([&] { [[maybe_unused]] auto put = write(fds[1], "x", 1); });
    EXPECT_TRUE(pumpUntil([&] { return !events.empty(); }));
    writer.join();
    EXPECT_EQ(events, std::vector<short>{POLLIN});

    loop.setFdEvents(id, 0);
    ASSERT_EQ(write(fds[1], "y", 1), 1);
    EXPECT_FALSE(loop.runOnce(0));
    // The unread "y" is still in the pipe, so restoring the mask delivers it without another
    // write.
    loop.setFdEvents(id, POLLIN);
    EXPECT_TRUE(loop.runOnce(0));
    EXPECT_EQ(events.size(), 2u);

    loop.removeFdSource(id);
    ASSERT_EQ(write(fds[1], "z", 1), 1);
    EXPECT_FALSE(loop.runOnce(0));
    EXPECT_EQ(events.size(), 2u);
    close(fds[0]);
    close(fds[1]);
}

TEST_F(foundation_RunLoop, SourceRemovedByAnotherCallbackInTheSameTurnIsNotCalled) {
    int first[2], second[2];
    ASSERT_EQ(pipe(first), 0);
    ASSERT_EQ(pipe(second), 0);
    int calls = 0;
    // Both ids exist before either callback is made, and are captured by reference so that each
    // callback sees the final values.
    RunLoop::SourceId a = 0, b = 0;
    a = loop.addFdSource(first[0], POLLIN, [&](short) { ++calls, loop.removeFdSource(b), loop.removeFdSource(a); });
    b = loop.addFdSource(second[0], POLLIN, [&](short) { ++calls, loop.removeFdSource(a), loop.removeFdSource(b); });
    ASSERT_EQ(write(first[1], "x", 1), 1);
    ASSERT_EQ(write(second[1], "x", 1), 1);
    // Both pipes are already readable, so both sources are ready in this one turn. Whichever runs
    // first removes the two of them, so the expected count of 1 does not depend on the serving
    // order.
    loop.runOnce(0);
    EXPECT_EQ(calls, 1);
    for (int fd : {first[0], first[1], second[0], second[1]}) close(fd);
}

TEST_F(foundation_RunLoop, RunWithManualClockReturnsWhenOnlyTheClockCouldMoveThings) {
    int posted = 0, fired = 0;
    loop.post([&] {
        ++posted;
        loop.post([&] { ++posted; });
    });
    loop.scheduleTimer(5.0, false, [&] { ++fired; });
    // Both posts run, including the one made from inside a callback. The timer due at 1005 cannot
    // come due unless someone moves the clock, so run() has to return instead of waiting for it.
    loop.run();
    EXPECT_EQ(posted, 2);
    EXPECT_EQ(fired, 0);
}

TEST(foundation_RunLoopRealClock, RunServesTimersUntilStoppedFromAnotherThread) {
    RunLoop loop;
    std::atomic<int> fired{0};
    loop.scheduleTimer(0.01, false, [&] { ++fired; });
    // Stops the loop only after the timer has fired, so run() cannot end before the count reaches
    // 1.
    std::thread stopper([&] {
        while (fired == 0) std::this_thread::yield();
        loop.stop();
    });
    loop.run();
    stopper.join();
    EXPECT_EQ(fired, 1);
}

TEST(foundation_MediaTime, ReadsTheMainLoopClock) {
    auto clock = std::make_shared<ManualClock>(250.0);
    // The main loop outlives this test, so its clock is kept and restored for the tests that
    // follow.
    auto previous = RunLoop::main().clock();
    RunLoop::main().setClock(clock);
    EXPECT_EQ(mediaTime(), 250.0);
    RunLoop::main().advanceBy(0.5);
    EXPECT_EQ(mediaTime(), 250.5);
    EXPECT_EQ(RunLoop::main().manualClock(), clock.get());
    RunLoop::main().setClock(previous);
    EXPECT_EQ(RunLoop::main().manualClock(), nullptr);
}

}  // namespace
