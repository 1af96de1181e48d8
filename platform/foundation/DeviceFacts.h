// What the device says about itself, set by the hosting process.
#pragma once

#include <optional>
#include <string>

namespace foundation {

enum class InterfaceIdiom { Phone = 0, Pad = 1 };

struct DeviceFacts {
    std::string model = "iPhone";                         // e.g. "iPhone", "iPod touch", "iPad"
    std::optional<InterfaceIdiom> idiom = InterfaceIdiom::Phone;  // nothing: cannot report one
    std::string systemVersion = "9.3";
    double coreFoundationVersion = 1240.1;
    bool canSendMail = true;        // a mail account is set up
    bool hasTwitterAccount = true;  // the short-post service has an account
};

DeviceFacts& deviceFacts();

// Compares dotted version texts numerically ("9.0" < "10.1"); <0, 0, >0.
int compareVersions(const std::string& a, const std::string& b);

}  // namespace foundation
