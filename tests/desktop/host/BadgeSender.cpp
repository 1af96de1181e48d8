// A test application that announces badges as applications do and stays on
// the session bus while its standard input is open (a sender that leaves
// takes its badges with it). Each line: DESKTOP-ID COUNT | DESKTOP-ID hide.
#include <systemd/sd-bus.h>

#include <iostream>
#include <sstream>
#include <string>

int main() {
    sd_bus* bus = nullptr;
    if (sd_bus_open_user(&bus) < 0) {
        std::cerr << "badge-sender: no session bus" << std::endl;
        return 1;
    }
    std::string line;
    while (std::getline(std::cin, line)) {
        std::istringstream words(line);
        std::string id, count;
        words >> id >> count;
        std::string uri = "application://" + id + ".desktop";
        sd_bus_message* m = nullptr;
        sd_bus_message_new_signal(bus, &m, "/com/canonical/unity/launcherentry/1", "com.canonical.Unity.LauncherEntry",
                                  "Update");
        sd_bus_message_append(m, "s", uri.c_str());
        if (count == "hide") {
            sd_bus_message_append(m, "a{sv}", 1, "count-visible", "b", 0);
        } else {
            sd_bus_message_append(m, "a{sv}", 2, "count", "x", std::stoll(count), "count-visible", "b", 1);
        }
        int sent = sd_bus_send(bus, m, nullptr);
        sd_bus_message_unref(m);
        sd_bus_flush(bus);
        std::cout << (sent >= 0 ? "sent" : "failed") << std::endl;
    }
    sd_bus_flush_close_unref(bus);
    return 0;
}
