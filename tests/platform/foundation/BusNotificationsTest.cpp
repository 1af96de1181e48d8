/*
 * Exercises the system-wide notification centre over a real session bus: between two processes, in
 * post order, and with replies and posts from a second thread. A test that finds no session bus
 * hands itself to rerunOnPrivateBus and returns, so the rest of its body runs only with a bus.
 * Observers append to local vectors, and a post reaches them later, while the main run loop is
 * pumped or a drain or deliver call runs. Each test therefore registers first, then posts, then
 * pumps or drains, and only then compares the vectors.
 */
#include "platform/foundation/Notifications.h"
#include "platform/foundation/RunLoop.h"
#include "tests/support/PrivateBus.h"

#include <gtest/gtest.h>

#include <chrono>
#include <climits>
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace foundation;

namespace {

using testsupport::onSessionBus;
using testsupport::rerunOnPrivateBus;

template <typename Done>
bool pumpMainLoopUntil(Done done) {
    // The loop runs in slices of 0.05 s so that the condition and the 20 s limit are both looked
    // at again even when no event arrives.
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (!done()) {
        if (std::chrono::steady_clock::now() > deadline) return false;
        RunLoop::main().runOnce(0.05);
    }
    return true;
}

// Starts the peer with its stdout on a pipe and waits for its "ready" line.
pid_t startPeer() {
    int out[2];
    if (pipe(out) != 0) return -1;
    pid_t peer = fork();
    if (peer == 0) {
        dup2(out[1], STDOUT_FILENO);
        close(out[0]);
        execl(NOTIFY_HELPER_PATH, NOTIFY_HELPER_PATH, static_cast<char*>(nullptr));
        _exit(127);
    }
    // The parent's copy of the write end has to go: with it open, a peer that died early would
    // give no end of file, and the poll below would wait its full 20 s.
    close(out[1]);
    std::string line;
    pollfd readable{out[0], POLLIN, 0};
    char c;
    // One byte at a time, so nothing after the newline is consumed. End of file makes read return
    // 0, which leaves a partial line and the result -1.
    while (line.find('\n') == std::string::npos && poll(&readable, 1, 20000) > 0 && read(out[0], &c, 1) == 1)
        line += c;
    close(out[0]);
    return line == "ready\n" ? peer : -1;
}

TEST(foundation_Bus, TwoProcessesExchangeANotificationBothWays) {
    if (!onSessionBus()) return rerunOnPrivateBus();
    ASSERT_TRUE(systemCenterUsesBus());

    std::vector<std::string> pongs, ownPings;
    systemNotificationCenter().addObserver("OrreryTestPong", [&](const std::string& n) { pongs.push_back(n); });
    systemNotificationCenter().addObserver("OrreryTestPing", [&](const std::string& n) { ownPings.push_back(n); });
    // The peer prints "ready" after adding its own observer, so a ping posted after this call
    // cannot come too early for it.
    pid_t peer = startPeer();
    ASSERT_GT(peer, 0) << "the peer did not get ready";

    systemNotificationCenter().post("OrreryTestPing");
    EXPECT_TRUE(ownPings.empty()) << "bus delivery happens from the main loop, not inside post()";
    EXPECT_TRUE(pumpMainLoopUntil([&] { return !pongs.empty(); })) << "no answer from the peer";
    drainSystemNotifications();

    EXPECT_EQ(pongs, std::vector<std::string>{"OrreryTestPong"});
    EXPECT_EQ(ownPings, std::vector<std::string>{"OrreryTestPing"}) << "the poster is a subscriber too";
    int status = 0;
    ASSERT_EQ(waitpid(peer, &status, 0), peer);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "peer status " << status;
}

TEST(foundation_Bus, DrainReturnsOnceEveryEarlierPostCameBack) {
    if (!onSessionBus()) return rerunOnPrivateBus();
    ASSERT_TRUE(systemCenterUsesBus());
    std::vector<std::string> got;
    for (const char* name : {"OrreryTestA", "OrreryTestB"})
        systemNotificationCenter().addObserver(name, [&](const std::string& n) { got.push_back(n); });
    // Even k posts A and odd k posts B, 25 of each, so the check below covers the order across two
    // names and not just within one.
    for (int k = 0; k < 50; ++k) systemNotificationCenter().post(k % 2 ? "OrreryTestB" : "OrreryTestA");
    drainSystemNotifications();
    ASSERT_EQ(got.size(), 50u);
    for (std::size_t k = 0; k < got.size(); ++k) EXPECT_EQ(got[k], k % 2 ? "OrreryTestB" : "OrreryTestA");
}

// A scenario line ends here: what observers post in reply to a delivery, and
// what another thread posted before, come back within the same call.
TEST(foundation_Bus, PendingDeliveriesIncludeRepliesAndPostsFromOtherThreads) {
    if (!onSessionBus()) return rerunOnPrivateBus();
    ASSERT_TRUE(systemCenterUsesBus());
    std::vector<std::string> got;
    auto& center = systemNotificationCenter();
    center.addObserver("OrreryTestAsk", [&](const std::string& n) {
        got.push_back(n);
        center.post("OrreryTestReply");
    });
    for (const char* name : {"OrreryTestReply", "OrreryTestFromThread"})
        center.addObserver(name, [&](const std::string& n) { got.push_back(n); });
    center.post("OrreryTestAsk");
    std::thread([&] { center.post("OrreryTestFromThread"); }).join();
    deliverPendingNotifications();
    EXPECT_EQ(got, (std::vector<std::string>{"OrreryTestAsk", "OrreryTestFromThread", "OrreryTestReply"}));
}

}  // namespace
