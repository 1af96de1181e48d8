// Switches the whole process to a comma-decimal locale for one test and back
// to "C" afterwards. The build generates one for the tests when the system
// has none installed.
#pragma once

#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <string>

class CommaDecimalLocale {
public:
    CommaDecimalLocale() {
        active_ = std::setlocale(LC_ALL, "de_DE.UTF-8") != nullptr;
#ifdef ORRERY_TEST_LOCALE_DIR
        if (!active_) {
            setenv("LOCPATH", ORRERY_TEST_LOCALE_DIR, 1);
            active_ = std::setlocale(LC_ALL, "de_DE.UTF-8") != nullptr;
        }
#endif
        char probe[16];
        std::snprintf(probe, sizeof probe, "%.1f", 1.5);
        active_ = active_ && std::string(probe) == "1,5";
    }
    ~CommaDecimalLocale() { std::setlocale(LC_ALL, "C"); }
    CommaDecimalLocale(const CommaDecimalLocale&) = delete;
    CommaDecimalLocale& operator=(const CommaDecimalLocale&) = delete;

    bool active() const { return active_; }

private:
    bool active_ = false;
};
