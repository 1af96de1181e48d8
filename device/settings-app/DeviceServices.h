// The Settings application's side of the platform's device services: what
// it records of the pages' calls (URLs opened, the applications that took
// them over, system-wide posts, resprings), and the respring itself, which
// tells the home screen of the same device over the session bus.
#pragma once

#include <functional>
#include <string>
#include <vector>

namespace device::settingsapp {

class DeviceServices {
public:
    // `closePages` runs once the respring's command returned: the Settings
    // application's pages go away with the rest of the interface.
    explicit DeviceServices(std::function<void()> closePages);
    ~DeviceServices();
    DeviceServices(const DeviceServices&) = delete;
    DeviceServices& operator=(const DeviceServices&) = delete;

    const std::vector<std::string>& urls() const { return urls_; }
    // The bundle identifier of the application each taken-over URL opened, in order.
    const std::vector<std::string>& launched() const { return launched_; }
    const std::vector<std::string>& notifications() const { return notifications_; }
    int resprings() const { return resprings_; }

private:
    bool openURL(const std::string& url);
    int respring();

    std::function<void()> closePages_;
    std::string respringRequest_;
    std::vector<std::string> urls_, launched_, notifications_;
    int resprings_ = 0;
};

}  // namespace device::settingsapp
