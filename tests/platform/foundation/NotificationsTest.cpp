/*
 * Checks how notification centres deliver posts to observers, running the same cases against the
 * local and the in-process system centre. The fixture records each token that observe hands out
 * and removes them all after the test, because callbacks capture locals of the test body. Separate
 * cases cover replacing the system centre and its fallback when no bus is reachable; the latter
 * starts a helper program and reads its stderr through a pipe.
 */
#include "platform/foundation/Notifications.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include <sys/wait.h>
#include <unistd.h>

using namespace foundation;

namespace {

// The same behaviour is owed by the local centre and the in-process system centre.
struct CenterCase {
    const char* label;
    std::function<NotificationCenter&()> center;
};

class foundation_Centers : public ::testing::TestWithParam<CenterCase> {
protected:
    void SetUp() override { useInProcessSystemCenter(); }
    // The local centre outlives the test: leave no callback into this frame behind.
    void TearDown() override {
        // The list may hold tokens that the test has already removed, so removing one a second
        // time has to be harmless.
        for (auto token : tokens) center().removeObserver(token);
    }
    NotificationCenter& center() { return GetParam().center(); }
    NotificationCenter::Token observe(const std::string& name, NotificationCenter::Callback callback) {
        tokens.push_back(center().addObserver(name, std::move(callback)));
        return tokens.back();
    }
    std::vector<NotificationCenter::Token> tokens;
};

TEST_P(foundation_Centers, DeliversSynchronouslyToEverySubscriberOfTheName) {
    std::vector<std::string> got;
    auto a = observe("One", [&](const std::string& n) { got.push_back("a:" + n); });
    observe("One", [&](const std::string& n) { got.push_back("b:" + n); });
    observe("Two", [&](const std::string& n) { got.push_back("c:" + n); });

    center().post("One");
    // Both callbacks have run by the time post returns, in the order they were registered.
    EXPECT_EQ(got, (std::vector<std::string>{"a:One", "b:One"}));

    center().removeObserver(a);
    got.clear();
    center().post("One");
    center().post("Two");
    center().post("Three");
    EXPECT_EQ(got, (std::vector<std::string>{"b:One", "c:Two"}));
}

TEST_P(foundation_Centers, ObserversChangedDuringDeliveryDoNotBreakIt) {
    std::vector<std::string> got;
    // The callback captures these by reference and they are filled in only after observe returns,
    // so they must be declared before it and set before the first post.
    NotificationCenter::Token self = 0, later = 0;
    self = observe("N", [&](const std::string&) {
        got.push_back("self");
        center().removeObserver(self);   // destroys the running callback's registration
        center().removeObserver(later);  // not yet called in this delivery: skipped
        observe("N", [&](const std::string&) { got.push_back("added"); });
    });
    later = observe("N", [&](const std::string&) { got.push_back("later"); });

    center().post("N");
    // An observer added during a delivery is not called in that same delivery; "added" first
    // appears after the second post.
    EXPECT_EQ(got, std::vector<std::string>{"self"});
    center().post("N");
    EXPECT_EQ(got, (std::vector<std::string>{"self", "added"}));
}

// The lambdas look the centre up on each call, so they find the one that SetUp has just installed.
// Their explicit return type matters: deduction would drop the reference and try to copy the
// centre.
INSTANTIATE_TEST_SUITE_P(
    Both, foundation_Centers,
    ::testing::Values(CenterCase{"local", [] () -> NotificationCenter& { return localNotificationCenter(); }},
                      CenterCase{"system", [] () -> NotificationCenter& { return systemNotificationCenter(); }}),
    [](const auto& info) { return std::string(info.param.label); });

TEST(foundation_SystemCenter, InProcessBackendIsFreshAndNeedsNoDraining) {
    useInProcessSystemCenter();
    int oldCalls = 0, newCalls = 0;
    systemNotificationCenter().addObserver("N", [&](const std::string&) { ++oldCalls; });
    useInProcessSystemCenter();
    systemNotificationCenter().addObserver("N", [&](const std::string&) { ++newCalls; });
    systemNotificationCenter().post("N");
    drainSystemNotifications();
    // The first observer was registered on the centre that the second useInProcessSystemCenter
    // call replaced, so it hears nothing. newCalls is 1 after both post and drain, so draining
    // adds no second delivery.
    EXPECT_EQ(oldCalls, 0);
    EXPECT_EQ(newCalls, 1);
    EXPECT_FALSE(systemCenterUsesBus());
    int localCalls = 0;
    auto local = localNotificationCenter().addObserver("N", [&](const std::string&) { ++localCalls; });
    systemNotificationCenter().post("N");
    localNotificationCenter().removeObserver(local);
    EXPECT_EQ(localCalls, 0) << "the centres are separate";
}

// With no bus to reach, the first use says so once on stderr and the centre
// still works inside the process. Runs in a fresh process: this one's centre
// may be in use already.
TEST(foundation_SystemCenter, WithoutASessionBusFallsBackInProcessAndSaysSo) {
    int err[2];
    ASSERT_EQ(pipe(err), 0);
    pid_t child = fork();
    if (child == 0) {
        // The write end becomes the child's stderr before execl, so that everything the helper
        // reports reaches the parent.
        dup2(err[1], STDERR_FILENO);
        close(err[0]);
        setenv("DBUS_SESSION_BUS_ADDRESS", "unix:path=/nonexistent/orrery-test-bus", 1);
        execl(NOTIFY_HELPER_PATH, NOTIFY_HELPER_PATH, "offline", static_cast<char*>(nullptr));
        // Reached only if execl fails. _exit skips the exit handlers and buffered output copied
        // from the parent, and 127 makes the status check below fail.
        _exit(127);
    }
    // The parent must drop its own write end, or read would never see the end of the stream and
    // the loop below would hang.
    close(err[1]);
    std::string said;
    char buffer[256];
    // Reading to the end comes before waitpid, so the child cannot block on a full pipe while the
    // parent waits for it to exit.
    for (ssize_t got; (got = read(err[0], buffer, sizeof buffer)) > 0;) said.append(buffer, std::size_t(got));
    close(err[0]);
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    // Exit code 0 means the helper found no bus in use and counted exactly one delivery.
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << said;
    EXPECT_NE(said.find("stay within this process"), std::string::npos) << said;
    // What that means for the user, and the way out.
    EXPECT_NE(said.find("do not arrive here"), std::string::npos) << said;
    EXPECT_NE(said.find("dbus-run-session"), std::string::npos) << said;
    // One newline in all of stderr means the notice is a single line, printed once, with nothing
    // else beside it.
    EXPECT_EQ(std::count(said.begin(), said.end(), '\n'), 1) << said;
}

}  // namespace
