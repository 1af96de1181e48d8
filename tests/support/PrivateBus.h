// Runs the current test again in a child on a private session bus when there
// is none, and reports the child's outcome as the test's.
#pragma once

#include <gtest/gtest.h>

#include <climits>
#include <cstdlib>
#include <string>

#include <sys/wait.h>
#include <unistd.h>

namespace testsupport {

inline bool onSessionBus() { return std::getenv("DBUS_SESSION_BUS_ADDRESS") != nullptr; }

inline void rerunOnPrivateBus() {
    constexpr const char* runSession = "/usr/bin/dbus-run-session";
    if (access(runSession, X_OK) != 0) GTEST_SKIP() << "no session bus, and no " << runSession << " to start one";
    char self[PATH_MAX] = {};
    ASSERT_GT(readlink("/proc/self/exe", self, sizeof self - 1), 0);
    const auto* test = ::testing::UnitTest::GetInstance()->current_test_info();
    std::string filter = std::string("--gtest_filter=") + test->test_suite_name() + "." + test->name();
    pid_t child = fork();
    if (child == 0) {
        execl(runSession, runSession, "--", self, filter.c_str(), static_cast<char*>(nullptr));
        _exit(127);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "the run on a private bus failed";
}

}  // namespace testsupport
