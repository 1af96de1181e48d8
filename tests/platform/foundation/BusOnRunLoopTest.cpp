// A bus connection served from a run loop is given up, once, when its peer fails it.
#include "platform/foundation/BusOnRunLoop.h"
#include "platform/foundation/RunLoop.h"

#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <vector>

#include <sys/socket.h>
#include <unistd.h>

#include <systemd/sd-bus.h>

namespace foundation {
namespace {

// A connection still in its handshake, whose peer is the test's end of a socket pair.
struct PeeredBus {
    sd_bus* bus = nullptr;
    int peer = -1;

    PeeredBus() {
        int ends[2];
        if (socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, ends) != 0) return;
        peer = ends[1];
        if (sd_bus_new(&bus) < 0 || sd_bus_set_fd(bus, ends[0], ends[0]) < 0 || sd_bus_start(bus) < 0) {
            sd_bus_unref(bus);
            bus = nullptr;
        }
    }
    ~PeeredBus() {
        sd_bus_flush_close_unref(bus);
        if (peer >= 0) close(peer);
    }
};

TEST(foundation_BusOnRunLoop, APeerThatFailsTheConnectionIsReportedOnceAndNoLongerServed) {
    struct Case {
        const char* what;
        std::string answer;  // what the peer writes before it hangs up
    };
    const Case cases[] = {
        {"the peer hangs up", ""},
        {"the peer answers nonsense", "NONSENSE\r\n"},
    };
    for (const Case& c : cases) {
        RunLoop loop;
        PeeredBus connection;
        ASSERT_NE(connection.bus, nullptr) << c.what;
        std::vector<int> losses;
        BusOnRunLoop served(loop, connection.bus, [&](int error) { losses.push_back(error); });
        served.process();
        ASSERT_TRUE(losses.empty()) << c.what << ": lost before the peer did anything";

        if (!c.answer.empty()) {
            ASSERT_EQ(write(connection.peer, c.answer.data(), c.answer.size()), ssize_t(c.answer.size())) << c.what;
        }
        close(connection.peer);
        connection.peer = -1;
        auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
        while (losses.empty() && std::chrono::steady_clock::now() < deadline) loop.runOnce(0.05);

        ASSERT_EQ(losses.size(), 1u) << c.what;
        EXPECT_LT(losses[0], 0) << c.what;
        EXPECT_FALSE(loop.runOnce(0)) << c.what << ": the lost connection is still watched";
        served.process();
        EXPECT_EQ(losses.size(), 1u) << c.what << ": reported again";
    }
}

}  // namespace
}  // namespace foundation
