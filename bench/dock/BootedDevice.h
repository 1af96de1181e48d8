// A home screen booted once per benchmark process with the real dock library,
// past its first run, on a manual clock in a device root of its own.
#pragma once

#include "device/DeviceSession.h"
#include "platform/foundation/Clock.h"
#include "platform/foundation/DeviceFiles.h"
#include "platform/foundation/Notifications.h"
#include "platform/foundation/RunLoop.h"

#include <filesystem>
#include <fstream>
#include <functional>
#include <iostream>
#include <sstream>
#include <string>
#include <unistd.h>

namespace bench {

class BootedDevice {
public:
    // `prepare` runs once, in the new device root before the boot (to
    // install applications, say); later calls get the booted device as it is.
    static BootedDevice& shared(const std::function<void()>& prepare = {}) {
        static BootedDevice device(prepare);
        return device;
    }

    bool ok() const { return session_.isBooted(); }
    device::DeviceSession& session() { return session_; }

    // One scenario line; what goes wrong is said, the benchmark goes on.
    void run(const std::string& line) {
        auto parsed = device::parseCommandLine(line);
        std::ostringstream out;
        auto outcome = session_.execute(*parsed.command, out);
        if (!outcome.ok()) std::cerr << "bench device: " << line << ": " << outcome.message << std::endl;
    }

    // `count` enabled applications taken from `installed` in turn.
    template <std::size_t N> void enableApps(int count, const char* const (&installed)[N]) {
        std::ostringstream line;
        line << "write enabledApps -array";
        for (int i = 0; i < count; ++i) line << " " << installed[i % N];
        run(line.str());
    }

    BootedDevice(const BootedDevice&) = delete;
    BootedDevice& operator=(const BootedDevice&) = delete;

private:
    explicit BootedDevice(const std::function<void()>& prepare)
        : root_(std::filesystem::temp_directory_path() / ("orrery-dock-bench-" + std::to_string(getpid()))),
          session_(ORRERY_DOCK_LIBRARY) {
        std::filesystem::create_directories(root_ / "var/mobile/Library");
        std::ofstream(root_ / "var/mobile/Library/OrreryFirstRun");
        foundation::setDeviceRoot(root_);
        foundation::useInProcessSystemCenter();
        foundation::RunLoop::main().setClock(std::make_shared<foundation::ManualClock>(1000.0));
        if (prepare) prepare();
        run("boot");
    }
    ~BootedDevice() {
        std::error_code ignored;
        std::filesystem::remove_all(root_, ignored);
    }

    std::filesystem::path root_;
    device::DeviceSession session_;
};

}  // namespace bench
