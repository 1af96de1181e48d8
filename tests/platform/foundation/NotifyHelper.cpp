// Helper process of the notification tests.
//   (no argument)  the bus peer: waits for "OrreryTestPing" on the system-wide
//                  centre and answers with "OrreryTestPong";
//   offline        expects no bus: the centre must still deliver in-process.
#include "platform/foundation/Notifications.h"
#include "platform/foundation/RunLoop.h"

#include <chrono>
#include <cstdio>
#include <string>

using namespace foundation;

namespace {

int checkOffline() {
    int calls = 0;
    systemNotificationCenter().addObserver("OrreryTestOffline", [&](const std::string&) { ++calls; });
    systemNotificationCenter().post("OrreryTestOffline");
    drainSystemNotifications();
    if (systemCenterUsesBus() || calls != 1) {
        std::fprintf(stderr, "offline check: bus %d, deliveries %d\n", int(systemCenterUsesBus()), calls);
        return 1;
    }
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc > 1 && std::string(argv[1]) == "offline") return checkOffline();
    if (!systemCenterUsesBus()) {
        std::fprintf(stderr, "bus peer: no session bus reachable\n");
        return 2;
    }
    std::string received;
    systemNotificationCenter().addObserver("OrreryTestPing", [&](const std::string& name) { received = name; });
    std::printf("ready\n");
    std::fflush(stdout);

    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (received.empty() && std::chrono::steady_clock::now() < deadline) RunLoop::main().runOnce(0.05);
    if (received != "OrreryTestPing") {
        std::fprintf(stderr, "bus peer: the ping never arrived\n");
        return 3;
    }
    systemNotificationCenter().post("OrreryTestPong");
    drainSystemNotifications();
    return 0;
}
